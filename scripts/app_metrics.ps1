$ErrorActionPreference = 'SilentlyContinue'
$root = __ROOT_PID__
$byParent = @{}
foreach ($process in @(Get-CimInstance Win32_Process)) {
  $key = [string]$process.ParentProcessId
  if (-not $byParent.ContainsKey($key)) { $byParent[$key] = New-Object System.Collections.ArrayList }
  [void]$byParent[$key].Add($process)
}
$ids = New-Object System.Collections.Generic.List[int]
$seen = @{}
function Add-Tree([int]$id) {
  # A reused process id can make a parent its own descendant; visit each once.
  if ($seen.ContainsKey($id)) { return }
  $seen[$id] = $true
  $ids.Add($id)
  foreach ($child in @($byParent[[string]$id])) {
    if ($child) { Add-Tree ([int]$child.ProcessId) }
  }
}
Add-Tree $root
$rows = @()
foreach ($id in $ids) {
  $process = Get-Process -Id $id -ErrorAction SilentlyContinue
  if ($process) {
    $rows += [pscustomobject]@{
      pid = $process.Id
      type = $process.ProcessName
      name = $process.ProcessName
      memMB = [math]::Round($process.WorkingSet64 / 1MB, 1)
      cpu = 0
    }
  }
}
$rows = @($rows | Sort-Object -Property memMB -Descending)
$total = [math]::Round([double](($rows | Measure-Object -Property memMB -Sum).Sum), 1)
[pscustomobject]@{
  at = [DateTimeOffset]::UtcNow.ToUnixTimeMilliseconds()
  count = $rows.Count
  totalMB = $total
  rows = $rows
} | ConvertTo-Json -Depth 4 -Compress
