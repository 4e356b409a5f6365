
Get-CimInstance Win32_Process |
  Select-Object Name,CreationDate,ProcessId |
  ConvertTo-Json -Compress
