#pragma once

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <objidl.h>
#include <windows.h>

#include <atomic>

namespace wrenhold::appaudio_helper {

// Receives the completion of the asynchronous audio-interface activation on
// a system thread. Agile, so the system may call it from any apartment; the
// reference count is atomic because the system holds references of its own.
// The capture thread waits on completed_event() before it reads the result
// and the client, so those need no lock.
class ActivationHandler final : public IActivateAudioInterfaceCompletionHandler, public IAgileObject {
public:
    ActivationHandler();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE ActivateCompleted(IActivateAudioInterfaceAsyncOperation* operation) override;

    HANDLE completed_event() const { return completed_; }
    HRESULT result() const { return result_; }
    // A new reference to the activated client, or null.
    IAudioClient* client_reference() const;

private:
    ~ActivationHandler();

    std::atomic<ULONG> references_{1};
    HANDLE completed_ = nullptr;  // manual reset
    HRESULT result_ = E_PENDING;
    IAudioClient* client_ = nullptr;
};

}  // namespace wrenhold::appaudio_helper
