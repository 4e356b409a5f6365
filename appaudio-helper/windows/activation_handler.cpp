/*
 * Turns the completion callback of an audio-interface activation into an event another thread can
 * wait on. The callback stores the outcome and the client first and signals last, so a reader must
 * wait for the event before it asks for either. The object counts its own references and deletes
 * itself at zero.
 */
#include "windows/activation_handler.hpp"

namespace wrenhold::appaudio_helper {

// Manual reset, so once set the event stays signalled for later waits too.
ActivationHandler::ActivationHandler() : completed_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

ActivationHandler::~ActivationHandler() {
    if (completed_ != nullptr) CloseHandle(completed_);
    if (client_ != nullptr) client_->Release();
}

HRESULT STDMETHODCALLTYPE ActivationHandler::QueryInterface(REFIID id, void** result) {
    if (result == nullptr) return E_POINTER;
    if (IsEqualIID(id, __uuidof(IUnknown)) ||
        IsEqualIID(id, __uuidof(IActivateAudioInterfaceCompletionHandler))) {
        *result = static_cast<IActivateAudioInterfaceCompletionHandler*>(this);
    } else if (IsEqualIID(id, __uuidof(IAgileObject))) {
        *result = static_cast<IAgileObject*>(this);
    } else {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    // Reached only when an interface was handed out, since the caller then owes a Release.
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE ActivationHandler::AddRef() { return references_.fetch_add(1) + 1; }

ULONG STDMETHODCALLTYPE ActivationHandler::Release() {
    const ULONG remaining = references_.fetch_sub(1) - 1;
    if (remaining == 0) delete this;
    return remaining;
}

HRESULT STDMETHODCALLTYPE
ActivationHandler::ActivateCompleted(IActivateAudioInterfaceAsyncOperation* operation) {
    HRESULT activation_result = E_FAIL;
    IUnknown* activated = nullptr;
    const HRESULT asked = operation->GetActivateResult(&activation_result, &activated);
    // A failed query leaves no valid activation result, so its own code is stored instead.
    result_ = FAILED(asked) ? asked : activation_result;
    if (SUCCEEDED(result_) && activated != nullptr) {
        if (client_ != nullptr) {
            client_->Release();
            client_ = nullptr;
        }
        // A refusal leaves the slot empty, which the waiting thread reports.
        activated->QueryInterface(__uuidof(IAudioClient), reinterpret_cast<void**>(&client_));
    }
    // Must follow the writes to result_ and client_, because the waiting thread reads both without
    // a lock.
    if (completed_ != nullptr) SetEvent(completed_);
    if (activated != nullptr) activated->Release();
    return S_OK;
}

IAudioClient* ActivationHandler::client_reference() const {
    if (client_ != nullptr) client_->AddRef();
    return client_;
}

}  // namespace wrenhold::appaudio_helper
