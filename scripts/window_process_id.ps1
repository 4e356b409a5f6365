$ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @"
using System;
using System.Runtime.InteropServices;
public static class WrenholdWindowPid {
    [DllImport("user32.dll")]
    public static extern uint GetWindowThreadProcessId(IntPtr hWnd, out uint lpdwProcessId);
}
"@
$wrenholdWindowProcessId = [uint32]0
$wrenholdWindowHandle = [IntPtr]::new([Int64]__WINDOW_HANDLE__)
[void][WrenholdWindowPid]::GetWindowThreadProcessId($wrenholdWindowHandle, [ref]$wrenholdWindowProcessId)
Write-Output $wrenholdWindowProcessId
