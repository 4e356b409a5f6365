$ErrorActionPreference = 'SilentlyContinue'
[Console]::OutputEncoding = [System.Text.Encoding]::UTF8
Get-CimInstance Win32_VideoController | ForEach-Object {
    $vendorId = ''
    if ([string]$_.PNPDeviceID -match 'VEN_([0-9A-Fa-f]{4})') { $vendorId = $Matches[1] }
    Write-Output ([string]$_.Name + '|' + [string]$_.AdapterCompatibility + '|' + $vendorId)
}
