#include "collect/scripts.hpp"

namespace vuko {

const std::string& adapterScript() {
    // An adapter whose statistics cannot be read is left out; only a failure
    // to list the adapters fails the whole report.
    static const std::string script =
        R"PS($ErrorActionPreference = 'Stop'
[Console]::OutputEncoding = [System.Text.Encoding]::UTF8
$adapters = Get-NetAdapter -ErrorAction Stop
$items = @($adapters | ForEach-Object {
  $a = $_
  try { $s = Get-NetAdapterStatistics -Name $a.Name -ErrorAction Stop } catch { return }
  if ($null -eq $s.ReceivedBytes -or $null -eq $s.SentBytes) { return }
  $ip = @(Get-NetIPAddress -InterfaceIndex $a.ifIndex -AddressFamily IPv4 -ErrorAction SilentlyContinue | ForEach-Object { $_.IPAddress }) -join ', '
  $hasPackets = ($null -ne $s.ReceivedUnicastPackets) -and ($null -ne $s.SentUnicastPackets)
  $inPackets = [double]$s.ReceivedUnicastPackets + [double]$s.ReceivedMulticastPackets + [double]$s.ReceivedBroadcastPackets
  $outPackets = [double]$s.SentUnicastPackets + [double]$s.SentMulticastPackets + [double]$s.SentBroadcastPackets
  [ordered]@{
    name = [string]$a.Name
    description = [string]$a.InterfaceDescription
    status = [string]$a.Status
    ipv4 = [string]$ip
    mac = [string]$a.MacAddress
    linkSpeed = [string]$a.LinkSpeed
    inBytes = [double]$s.ReceivedBytes
    outBytes = [double]$s.SentBytes
    hasPackets = [bool]$hasPackets
    inPackets = $inPackets
    outPackets = $outPackets
  }
})
$tcp = $null
try { $tcp = @(Get-NetTCPConnection -State Established -ErrorAction Stop).Count } catch { $tcp = $null }
[ordered]@{ adapters = $items; tcpCount = $tcp } | ConvertTo-Json -Depth 5 -Compress)PS";
    return script;
}

const std::string& auditScript() {
    // Failing queries leave their values empty; the audit still reports the
    // rest. Every scalar is a string, every list an array.
    static const std::string script = R"PS(
$ErrorActionPreference = 'SilentlyContinue'
[Console]::OutputEncoding = [System.Text.Encoding]::UTF8
$os = Get-CimInstance Win32_OperatingSystem
$cs = Get-CimInstance Win32_ComputerSystem
$cpu = Get-CimInstance Win32_Processor | Select-Object -First 1
$board = Get-CimInstance Win32_BaseBoard | Select-Object -First 1
$gpu = Get-CimInstance Win32_VideoController | Select-Object -First 1
$bios = Get-CimInstance Win32_BIOS | Select-Object -First 1
$ram = ''; if ($cs.TotalPhysicalMemory) { $ram = [string][math]::Round($cs.TotalPhysicalMemory / 1GB, 1) + ' GB' }
$uptime = ''; if ($os.LastBootUpTime) { $span = (Get-Date) - $os.LastBootUpTime; $uptime = '{0} gün {1} saat' -f [int]$span.TotalDays, $span.Hours }
$disks = @(Get-CimInstance Win32_LogicalDisk -Filter 'DriveType=3' | Where-Object { $_.Size -gt 0 } | ForEach-Object { [ordered]@{ name = [string]$_.DeviceID; type = 'Yerel disk bölümü'; sizeGB = [math]::Round($_.Size / 1GB, 1); freeGB = [math]::Round($_.FreeSpace / 1GB, 1) } })
$software = @(Get-ItemProperty 'HKLM:\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\*', 'HKLM:\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\*' | Where-Object { $_.DisplayName } | Sort-Object DisplayName -Unique | Select-Object -First 120 | ForEach-Object { [ordered]@{ name = [string]$_.DisplayName; version = [string]$_.DisplayVersion } })
$processes = @(Get-Process | Sort-Object WorkingSet64 -Descending | Select-Object -First 12 | ForEach-Object { [ordered]@{ key = [string]$_.ProcessName; value = ([math]::Round($_.WorkingSet64 / 1MB)).ToString() + ' MB RAM' } })
$services = @(Get-CimInstance Win32_Service | Where-Object { $_.StartMode -eq 'Auto' -and $_.State -ne 'Running' } | Select-Object -First 20 | ForEach-Object { [ordered]@{ key = [string]$_.DisplayName; value = [string]$_.State } })
$firewall = ''; $profiles = @(Get-NetFirewallProfile); if ($profiles.Count -gt 0) { $firewall = @($profiles | ForEach-Object { [string]$_.Name + ': ' + [string]$_.Enabled }) -join ', ' }
$antivirus = ''; $mp = Get-MpComputerStatus; if ($mp -and $null -ne $mp.AntivirusEnabled) { $antivirus = 'Microsoft Defender: ' + [string]$mp.AntivirusEnabled; if ($mp.AntivirusSignatureLastUpdated) { $antivirus += ' / İmza zamanı: ' + [string]$mp.AntivirusSignatureLastUpdated } }
$gateway = @(Get-NetIPConfiguration | Where-Object { $_.IPv4DefaultGateway } | ForEach-Object { $_.IPv4DefaultGateway.NextHop } | Sort-Object -Unique) -join ', '
$dns = @(Get-DnsClientServerAddress -AddressFamily IPv4 | ForEach-Object { $_.ServerAddresses } | Where-Object { $_ } | Select-Object -Unique) -join ', '
$report = [ordered]@{ computer = [string]$env:COMPUTERNAME; os = [string]$os.Caption; osBuild = [string]$os.BuildNumber; uptime = $uptime; cpu = [string]$cpu.Name; gpu = [string]$gpu.Name; totalRam = $ram; mainboard = ([string]$board.Manufacturer + ' ' + [string]$board.Product).Trim(); manufacturer = [string]$cs.Manufacturer; model = [string]$cs.Model; bios = [string]$bios.SMBIOSBIOSVersion; firewall = $firewall; antivirus = $antivirus; gateway = $gateway; dns = $dns; disks = $disks; software = $software; processes = $processes; services = $services }
$report | ConvertTo-Json -Depth 7 -Compress
)PS";
    return script;
}

}  // namespace vuko
