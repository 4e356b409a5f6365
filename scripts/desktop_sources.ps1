$ErrorActionPreference = 'SilentlyContinue'
$includeScreens = __INCLUDE_SCREENS__
$includeWindows = __INCLUDE_WINDOWS__
$sources = New-Object System.Collections.ArrayList

if ($includeScreens) {
    Add-Type -AssemblyName System.Windows.Forms
    $index = 0
    foreach ($screen in [System.Windows.Forms.Screen]::AllScreens) {
        $name = "Screen " + ($index + 1)
        if ($screen.Primary) { $name += " (Primary)" }
        $name += " " + $screen.Bounds.Width + "x" + $screen.Bounds.Height
        [void]$sources.Add([ordered]@{ id = "screen:" + $index + ":0"; name = $name; thumbnail = $null; appIcon = $null })
        $index++
    }
}

if ($includeWindows) {
    Add-Type -TypeDefinition @"
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;
public static class WrenholdWindowEnum {
    public const uint GA_ROOTOWNER = 3;
    public const int DWMWA_CLOAKED = 14;
    public delegate bool EnumWindowsProc(IntPtr hWnd, IntPtr lParam);
    [DllImport("user32.dll")] public static extern bool EnumWindows(EnumWindowsProc callback, IntPtr lParam);
    [DllImport("user32.dll")] public static extern bool IsWindowVisible(IntPtr hWnd);
    [DllImport("user32.dll")] public static extern IntPtr GetShellWindow();
    [DllImport("user32.dll")] public static extern IntPtr GetAncestor(IntPtr hWnd, uint flags);
    [DllImport("user32.dll")] public static extern int GetWindowTextLength(IntPtr hWnd);
    [DllImport("user32.dll", CharSet = CharSet.Unicode)] public static extern int GetWindowText(IntPtr hWnd, StringBuilder text, int count);
    [DllImport("dwmapi.dll")] public static extern int DwmGetWindowAttribute(IntPtr hWnd, int attribute, out int value, int size);
    public static List<IntPtr> TopLevel() {
        var found = new List<IntPtr>();
        EnumWindows((hWnd, lParam) => { found.Add(hWnd); return true; }, IntPtr.Zero);
        return found;
    }
}
"@
    $shell = [WrenholdWindowEnum]::GetShellWindow()
    foreach ($handle in [WrenholdWindowEnum]::TopLevel()) {
        if ($handle -eq [IntPtr]::Zero -or $handle -eq $shell) { continue }
        if (-not [WrenholdWindowEnum]::IsWindowVisible($handle)) { continue }
        if ([WrenholdWindowEnum]::GetAncestor($handle, [WrenholdWindowEnum]::GA_ROOTOWNER) -ne $handle) { continue }
        $cloaked = 0
        [void][WrenholdWindowEnum]::DwmGetWindowAttribute($handle, [WrenholdWindowEnum]::DWMWA_CLOAKED, [ref]$cloaked, 4)
        if ($cloaked -ne 0) { continue }
        $length = [WrenholdWindowEnum]::GetWindowTextLength($handle)
        if ($length -le 0) { continue }
        $builder = New-Object System.Text.StringBuilder ($length + 1)
        [void][WrenholdWindowEnum]::GetWindowText($handle, $builder, $builder.Capacity)
        $title = $builder.ToString().Trim()
        if ([string]::IsNullOrWhiteSpace($title)) { continue }
        [void]$sources.Add([ordered]@{ id = "window:" + $handle.ToInt64() + ":0"; name = $title; thumbnail = $null; appIcon = $null })
    }
}

Write-Output (ConvertTo-Json -InputObject @{ sources = @($sources) } -Depth 4 -Compress)
