#include "collect/scripts.hpp"

namespace vuko {

const std::string& adapterScript() {
    // An adapter whose statistics cannot be read is left out; only a failure
    // to list the adapters fails the whole report. The name is matched as a
    // literal ("LAN [USB]"); no established connection is a count of 0. The
    // output is pure ASCII (\uXXXX escapes), so the console's code page
    // cannot alter it, and setting the encoding may fail harmlessly
    // (ConstrainedLanguage).
    static const std::string script =
        R"PS($ErrorActionPreference = 'Stop'
try { [Console]::OutputEncoding = [System.Text.Encoding]::UTF8 } catch { }
$adapters = Get-NetAdapter -ErrorAction Stop
$items = @($adapters | ForEach-Object {
  $a = $_
  $n = [string]$a.Name
  try { $n = [System.Management.Automation.WildcardPattern]::Escape($n) } catch { $n = $n -replace '([\[\]*?`])', '`$1' }
  try { $s = Get-NetAdapterStatistics -Name $n -ErrorAction Stop } catch { return }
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
try { $tcp = @(Get-NetTCPConnection -State Established -ErrorAction Stop).Count } catch { if ($_.CategoryInfo.Category -eq 'ObjectNotFound') { $tcp = 0 } else { $tcp = $null } }
$json = [ordered]@{ adapters = $items; tcpCount = $tcp } | ConvertTo-Json -Depth 5 -Compress
-join @(foreach ($c in $json.ToCharArray()) { if ([int]$c -lt 128) { $c } else { '\u{0:x4}' -f [int]$c } }))PS";
    return script;
}

const std::string& auditScript() {
    // Failing queries leave their values empty; the audit still reports the
    // rest. Every scalar is a string, every list an array. Installed programs
    // are read value by value (one malformed value elsewhere in a key makes
    // Get-ItemProperty throw for all of them on PowerShell 5.1), each read in
    // its own try: a missing or malformed value ends its statement whatever
    // the error preference says. The machine's keys and the user's own are
    // read, and every named program is emitted as read (at most 5,000): the
    // program orders, makes unique and cuts the list with the same order
    // it compares two audits by, whatever the culture.
    // A locked-down session (ConstrainedLanguage) allows neither [math] nor
    // [pscustomobject]: [long] rounds half to even as [math]::Round does.
    // Output as in the adapter script: pure ASCII.
    static const std::string script = R"PS(
$ErrorActionPreference = 'SilentlyContinue'
try { [Console]::OutputEncoding = [System.Text.Encoding]::UTF8 } catch { }
$os = Get-CimInstance Win32_OperatingSystem
$cs = Get-CimInstance Win32_ComputerSystem
$cpu = Get-CimInstance Win32_Processor | Select-Object -First 1
$board = Get-CimInstance Win32_BaseBoard | Select-Object -First 1
$gpu = Get-CimInstance Win32_VideoController | Select-Object -First 1
$bios = Get-CimInstance Win32_BIOS | Select-Object -First 1
$ram = ''; if ($cs.TotalPhysicalMemory) { $ram = [string]([long]($cs.TotalPhysicalMemory / 1GB * 10) / 10) + ' GB' }
$uptime = ''; if ($os.LastBootUpTime) { $span = (Get-Date) - $os.LastBootUpTime; $uptime = '{0} gün {1} saat' -f $span.Days, $span.Hours }
$disks = @(Get-CimInstance Win32_LogicalDisk -Filter 'DriveType=3' | Where-Object { $_.Size -gt 0 } | ForEach-Object { [ordered]@{ name = [string]$_.DeviceID; type = 'Yerel disk bölümü'; sizeGB = [long]($_.Size / 1GB * 10) / 10; freeGB = [long]($_.FreeSpace / 1GB * 10) / 10 } })
$software = @(@(foreach ($root in 'HKLM:\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall', 'HKLM:\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall', 'HKCU:\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall') { foreach ($key in @(Get-ChildItem -LiteralPath $root)) { $name = ''; try { $name = [string](Get-ItemPropertyValue -LiteralPath $key.PSPath -Name DisplayName) } catch { }; if ($name) { $version = ''; try { $version = [string](Get-ItemPropertyValue -LiteralPath $key.PSPath -Name DisplayVersion) } catch { }; [ordered]@{ name = $name; version = $version } } } }) | Select-Object -First 5000)
$processes = @(Get-Process | Sort-Object WorkingSet64 -Descending | Select-Object -First 12 | ForEach-Object { [ordered]@{ key = [string]$_.ProcessName; value = [string][long]($_.WorkingSet64 / 1MB) + ' MB RAM' } })
$services = @(Get-CimInstance Win32_Service | Where-Object { $_.StartMode -eq 'Auto' -and $_.State -ne 'Running' } | Select-Object -First 20 | ForEach-Object { [ordered]@{ key = [string]$_.DisplayName; value = [string]$_.State } })
$firewall = ''; $profiles = @(Get-NetFirewallProfile); if ($profiles.Count -gt 0) { $firewall = @($profiles | ForEach-Object { [string]$_.Name + ': ' + [string]$_.Enabled }) -join ', ' }
$antivirus = ''; $mp = Get-MpComputerStatus; if ($mp -and $null -ne $mp.AntivirusEnabled) { $antivirus = 'Microsoft Defender: ' + [string]$mp.AntivirusEnabled; if ($mp.AntivirusSignatureLastUpdated) { $antivirus += ' / İmza zamanı: ' + [string]$mp.AntivirusSignatureLastUpdated } }
$gateway = @(Get-NetIPConfiguration | Where-Object { $_.IPv4DefaultGateway } | ForEach-Object { $_.IPv4DefaultGateway.NextHop } | Sort-Object -Unique) -join ', '
$dns = @(Get-DnsClientServerAddress -AddressFamily IPv4 | ForEach-Object { $_.ServerAddresses } | Where-Object { $_ } | Select-Object -Unique) -join ', '
$report = [ordered]@{ computer = [string]$env:COMPUTERNAME; os = [string]$os.Caption; osBuild = [string]$os.BuildNumber; uptime = $uptime; cpu = [string]$cpu.Name; gpu = [string]$gpu.Name; totalRam = $ram; mainboard = ([string]$board.Manufacturer + ' ' + [string]$board.Product).Trim(); manufacturer = [string]$cs.Manufacturer; model = [string]$cs.Model; bios = [string]$bios.SMBIOSBIOSVersion; firewall = $firewall; antivirus = $antivirus; gateway = $gateway; dns = $dns; disks = $disks; software = $software; processes = $processes; services = $services }
$json = $report | ConvertTo-Json -Depth 7 -Compress; -join @(foreach ($c in $json.ToCharArray()) { if ([int]$c -lt 128) { $c } else { '\u{0:x4}' -f [int]$c } })
)PS";
    return script;
}

}  // namespace vuko
