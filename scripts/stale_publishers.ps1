$ErrorActionPreference = 'SilentlyContinue'
$launcherNames = @('wrenholdstreamer.exe', 'gst-launch-1.0.exe')
Get-CimInstance Win32_Process | ForEach-Object {
    $name = [string]$_.Name
    $commandLine = [string]$_.CommandLine
    if (($launcherNames -contains $name.ToLowerInvariant()) -and
        ($commandLine -match 'whipsink|whipclientsink|whip-endpoint=') -and
        ($commandLine -match '__OWNER_PATTERN__')) {
        Stop-Process -Id $_.ProcessId -Force -ErrorAction SilentlyContinue
    }
}
