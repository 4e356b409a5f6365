// WrenholdAppAudioCapture on Windows: captures what one process (or, in the
// exclude mode, everything but its tree) renders through process-loopback
// activation and writes raw 32-bit float frames to standard output.
#include <audioclient.h>
#include <avrt.h>
#include <fcntl.h>
#include <io.h>
#include <mmdeviceapi.h>
#include <propidl.h>
#include <windows.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/capture_loop.hpp"
#include "core/capture_options.hpp"
#include "core/diagnostic_log.hpp"
#include "core/stop_flag.hpp"
#include "windows/activation_handler.hpp"
#include "windows/com_ref.hpp"
#include "windows/console_stop.hpp"
#include "windows/handle_sample_output.hpp"
#include "windows/loopback_packet_source.hpp"
#include "windows/process_loopback_types.hpp"

using namespace wrenhold::appaudio_helper;

namespace {

constexpr DWORD activation_timeout_ms = 8000;
constexpr DWORD first_process_loopback_build = 20348;
// The last flag lets the audio engine convert to the format built from the options, so it need not
// match the engine's mix format.
constexpr DWORD stream_flags =
    AUDCLNT_STREAMFLAGS_LOOPBACK | AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM;
// 0x00020000 for loopback, 0x00040000 for the event callback and 0x80000000 for conversion add up
// to this value.
static_assert(stream_flags == 0x80060000);
static_assert(AUDCLNT_BUFFERFLAGS_SILENT == 0x2);
// Five 4-byte fields and 128 two-byte characters: 20 + 256 = 276.
static_assert(sizeof(RTL_OSVERSIONINFOW) == 276);
constexpr REFERENCE_TIME engine_buffer_duration = 2'000'000;  // 200 ms in 100 ns units

unsigned hex(HRESULT result) { return static_cast<unsigned>(result); }

// RtlGetVersion tells the truth where GetVersionEx is shimmed by manifests.
void report_windows_version(DiagnosticLog& log) {
    using RtlGetVersionFunction = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // The version is only for the log, so each failed step here returns quietly and capture still
    // goes ahead.
    if (ntdll == nullptr) return;
    const FARPROC found = GetProcAddress(ntdll, "RtlGetVersion");
    if (found == nullptr) return;
    // Through void(*)() because FARPROC's type says nothing about the real one.
    const auto rtl_get_version = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void (*)()>(found));
    RTL_OSVERSIONINFOW version{};
    // The caller has to fill in the size before the call, as it tells the function which form of
    // the structure it was given.
    version.dwOSVersionInfoSize = sizeof(version);
    if (rtl_get_version(&version) != 0) return;
    log.line(format_line("info: windows version %lu.%lu build %lu", version.dwMajorVersion,
                         version.dwMinorVersion, version.dwBuildNumber));
    // Only a warning: an older system goes on to the activation, and its error is what ends the
    // run.
    if (version.dwBuildNumber < first_process_loopback_build) {
        log.line("warn: process loopback capture requires Windows build 20348 or later");
    }
}

// Uninitialises COM when start-up leaves early, after every COM reference
// declared later in the same scope is gone.
struct ComApartment {
    ~ComApartment() { CoUninitialize(); }
};

int capture(const CaptureOptions& options, DWORD target, DiagnosticLog& log) {
    const HRESULT initialised = CoInitializeEx(nullptr, 0 /* COINIT_MULTITHREADED */);
    if (FAILED(initialised)) {
        log.line(format_line("error: CoInitializeEx failed hr=0x%08X", hex(initialised)));
        return 1;
    }
    // Declared after the check because only a successful CoInitializeEx may be balanced by
    // CoUninitialize. S_FALSE counts as success and needs the balance too.
    ComApartment apartment;

    LoopbackActivationParams parameters = make_loopback_params(target, options.include_child_processes);
    PROPVARIANT activation_value;
    PropVariantInit(&activation_value);
    activation_value.vt = VT_BLOB;
    // The blob points at the local record and does not own it, so PropVariantClear must not be
    // called on this value: it would try to free stack memory.
    activation_value.blob.cbSize = sizeof(parameters);
    activation_value.blob.pBlobData = reinterpret_cast<BYTE*>(&parameters);

    // The handler starts with a count of one, which ComRef adopts without a further AddRef.
    ComRef<ActivationHandler> handler(new ActivationHandler());
    ComRef<IActivateAudioInterfaceAsyncOperation> operation;
    const HRESULT activating = ActivateAudioInterfaceAsync(process_loopback_device, __uuidof(IAudioClient),
                                                           &activation_value, handler.get(), operation.put());
    if (FAILED(activating)) {
        log.line(format_line("error: ActivateAudioInterfaceAsync hr=0x%08X", hex(activating)));
        return 1;
    }
    // The null test comes first because a missing event cannot be waited on. On a timeout only
    // this function's reference is dropped, and the references the system holds keep the handler
    // alive for a late callback.
    if (handler->completed_event() == nullptr ||
        WaitForSingleObject(handler->completed_event(), activation_timeout_ms) != WAIT_OBJECT_0) {
        log.line("error: audio interface activation timed out");
        return 1;
    }
    if (FAILED(handler->result())) {
        log.line(format_line("error: audio client activation failed hr=0x%08X", hex(handler->result())));
        return 1;
    }
    // client_reference adds a reference for this ComRef, so the client outlives the handler, which
    // is let go on the next line.
    ComRef<IAudioClient> client(handler->client_reference());
    handler.reset();
    // Activation can succeed and still yield no IAudioClient when the interface query is refused,
    // hence the zero code in the message.
    if (!client) {
        log.line("error: audio client activation failed hr=0x00000000");
        return 1;
    }

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = static_cast<WORD>(options.channels);
    format.nSamplesPerSec = static_cast<DWORD>(options.sample_rate);
    format.wBitsPerSample = 32;
    // Four bytes per 32-bit float sample: two channels give 8 bytes per frame, and at 48000 Hz
    // that makes 384000 bytes per second on the next line.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 4);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;
    log.line(format_line("info: capture format %u Hz %u ch %u bit float",
                         static_cast<unsigned>(format.nSamplesPerSec),
                         static_cast<unsigned>(format.nChannels), 32u));

    // Auto reset: each successful wait clears the event, so the loop sleeps again until the engine
    // signals more data.
    const HANDLE packets_ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (packets_ready == nullptr) {
        log.line("error: CreateEvent failed");
        return 1;
    }
    // Covers the early returns below, so the event is closed on every way out of the function.
    struct EventCloser {
        HANDLE event;
        ~EventCloser() { CloseHandle(event); }
    } event_closer{packets_ready};

    const HRESULT initialized_client = client->Initialize(AUDCLNT_SHAREMODE_SHARED, stream_flags,
                                                          engine_buffer_duration, 0, &format, nullptr);
    if (FAILED(initialized_client)) {
        log.line(format_line("error: IAudioClient::Initialize hr=0x%08X", hex(initialized_client)));
        return 1;
    }
    // An event-driven stream needs its event between Initialize and Start; without one, Start
    // fails.
    if (const HRESULT result = client->SetEventHandle(packets_ready); FAILED(result)) {
        log.line(format_line("error: SetEventHandle hr=0x%08X", hex(result)));
        return 1;
    }
    // GetService works only on an initialised client, so this cannot move above Initialize.
    ComRef<IAudioCaptureClient> capture_client;
    if (const HRESULT result =
            client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(capture_client.put()));
        FAILED(result)) {
        log.line(format_line("error: GetService(IAudioCaptureClient) hr=0x%08X", hex(result)));
        return 1;
    }

    DWORD task_index = 0;
    // Asks for the scheduling Windows gives to audio threads. A null handle means it was not
    // granted, and capture runs at normal priority, so both reverts test for null.
    const HANDLE audio_task = AvSetMmThreadCharacteristicsW(L"Audio", &task_index);  // best effort

    if (const HRESULT result = client->Start(); FAILED(result)) {
        if (audio_task != nullptr) AvRevertMmThreadCharacteristics(audio_task);
        log.line(format_line("error: IAudioClient::Start hr=0x%08X", hex(result)));
        return 1;
    }
    log.line(format_line("info: capture started sampleRate=%u channels=%u",
                         static_cast<unsigned>(format.nSamplesPerSec),
                         static_cast<unsigned>(format.nChannels)));

    std::vector<float> samples;
    samples.reserve(sample_buffer_reserve(options.sample_rate, options.channels));
    // The source borrows the capture client and the event, so neither may be released before the
    // loop has returned.
    LoopbackPacketSource source(capture_client.get(), packets_ready, format);
    StandardOutputSamples output;
    // Runs on this thread and blocks until the capture ends; the console handler ends it from
    // outside through the stop flag.
    run_capture_loop(source, output, log, stop_flag(), options.channels, samples);

    // The stream is stopped while its event is still open, as event_closer runs only when the
    // function returns.
    client->Stop();
    if (audio_task != nullptr) AvRevertMmThreadCharacteristics(audio_task);
    // Every COM reference goes before the apartment is left (the ComApartment
    // and the references above unwind in that order).
    capture_client.reset();
    client.reset();
    operation.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // In text mode the C runtime would write each 0x0A byte as 0x0D 0x0A, which would shift all
    // later samples out of place.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_TEXT);
    // Installed before the arguments are read, so an early Ctrl+C sets the flag instead of killing
    // the process.
    install_console_stop();
    StandardErrorLog log;

    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ArgumentScan scan = scan_arguments(arguments);
    if (scan.error_line) {
        log.line(*scan.error_line);
        return 1;
    }
    const CaptureOptions& options = scan.options;

    DWORD target = options.target_process_id;
    // Zero means that no process id was given, so the target is taken from the window handle.
    if (target == 0) {
        const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(options.window_handle));
        DWORD owner = 0;
        // The return value is the window's thread id, zero for an invalid handle; the process id
        // arrives through owner.
        if (GetWindowThreadProcessId(window, &owner) == 0 || owner == 0) {
            log.line(
                format_line("error: could not resolve HWND %p to a process id", static_cast<void*>(window)));
            return 1;
        }
        target = owner;
    }
    // Logged after the window lookup, so the line shows the id that is really captured.
    log.line(format_line("info: pid=%lu includeChildren=%s", static_cast<unsigned long>(target),
                         options.include_child_processes ? "true" : "false"));
    report_windows_version(log);

    const int status = capture(options, target, log);
    // Written only after an orderly end; a failed start has already logged its own error line.
    if (status == 0) log.line("info: capture stopped");
    return status;
}
