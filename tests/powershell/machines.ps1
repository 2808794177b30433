# The machines the scripts run on: what each Windows-only command answers,
# with the types Windows gives (UInt64 counters, DateTime, Int32 for a
# REG_DWORD). The records the program must decode from each case are in
# engine_adapter_records_test.cpp and engine_audit_records_test.cpp.

$script:Malformed = [pscustomobject]@{ PSTypeName = 'Vuko.MalformedRegistryValue' }
$script:Now = [datetime]::new(2026, 3, 10, 12, 0, 0)
$script:UninstallRoot = 'HKLM:\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
$script:Uninstall32Root = 'HKLM:\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
# Programs installed for the user alone.
$script:UserUninstallRoot = 'HKCU:\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'

function New-Adapter([string]$Name, [string]$Description, [string]$Status, [string]$Mac, [string]$Speed, [uint32]$Index) {
  [pscustomobject]@{ Name = $Name; InterfaceDescription = $Description; Status = $Status; MacAddress = $Mac; LinkSpeed = $Speed; ifIndex = $Index }
}

# Counters in the order received/sent: bytes, unicast, multicast, broadcast;
# $null where Windows leaves a counter out.
function New-Statistics($Name, $InBytes, $OutBytes, $InUnicast, $OutUnicast, $InMulticast, $OutMulticast, $InBroadcast, $OutBroadcast) {
  [pscustomobject]@{
    Name = $Name
    ReceivedBytes = $InBytes; SentBytes = $OutBytes
    ReceivedUnicastPackets = $InUnicast; SentUnicastPackets = $OutUnicast
    ReceivedMulticastPackets = $InMulticast; SentMulticastPackets = $OutMulticast
    ReceivedBroadcastPackets = $InBroadcast; SentBroadcastPackets = $OutBroadcast
  }
}

function New-UninstallKey([string]$Name, [hashtable]$Values) {
  $v = [ordered]@{}
  foreach ($k in $Values.Keys) { $v[$k] = $Values[$k] }
  [pscustomobject]@{ Name = $Name; Values = $v }
}

function New-Machine {
  [ordered]@{
    ComputerName = 'PC'; Now = $script:Now
    NetAdapters = @(); NetAdapterFails = $false; Statistics = @{}; IPAddresses = @{}; Established = 0; TcpFails = $false
    Cim = [ordered]@{}; Registry = [ordered]@{}; Processes = @()
    FirewallProfiles = $null; Defender = $null; IPConfigurations = @(); DnsServers = @()
  }
}

function Get-VukoAdapterMachines {
  $m = New-Machine
  # Names that a wildcard would misread, each beside an adapter such a
  # misreading would pick; Turkish letters, quotes and an emoji.
  $turkish = "A$([char]0x11F) Ba$([char]0x11F)lant$([char]0x131)s$([char]0x131)? '$([char]0x130)$([char]0xE7)' `"D$([char]0x131)$([char]0x15F)`" $([char]::ConvertFromUtf32(0x1F600)) $([char]0x131)iI$([char]0x130)"
  $m.NetAdapters = @(
    New-Adapter 'Ethernet' 'Intel(R) Ethernet Connection (7) I219-V' 'Up' '00-1A-2B-3C-4D-5E' '1 Gbps' 12
    New-Adapter 'LAN [USB]' 'ASIX AX88179 USB 3.0 to Gigabit Ethernet Adapter' 'Disconnected' '02-00-00-00-00-01' '0 bps' 7
    New-Adapter 'LAN S' 'Realtek PCIe GbE Family Controller' 'Up' '02-00-00-00-00-02' '100 Mbps' 8
    New-Adapter 'Wi-Fi *' 'Intel(R) Wi-Fi 6 AX201 160MHz' 'Up' '02-00-00-00-00-03' '866.7 Mbps' 9
    New-Adapter 'Wi-Fi 2' 'Microsoft Wi-Fi Direct Virtual Adapter #2' 'Disconnected' '02-00-00-00-00-04' '0 bps' 10
    New-Adapter $turkish "Sanal A$([char]0x11F) Ba$([char]0x11F)da$([char]0x15F)t$([char]0x131)r$([char]0x131)c$([char]0x131)s$([char]0x131) $([char]0x201C)$([char]0x130)nce$([char]0x201D)" 'Up' '' '10 Gbps' 30
    New-Adapter "vEthernet (Varsay$([char]0x131)lan Anahtar)" 'Hyper-V Virtual Ethernet Adapter' 'Up' '00-15-5D-00-00-01' '10 Gbps' 31
    New-Adapter "Bluetooth A$([char]0x11F) Ba$([char]0x11F)lant$([char]0x131)s$([char]0x131)" 'Bluetooth Device (Personal Area Network)' 'Disconnected' '02-00-00-00-00-05' '3 Mbps' 32
  )
  $m.Statistics = @{
    'Ethernet' = New-Statistics 'Ethernet' ([uint64]1234567890123) ([uint64]2199023255553) ([uint64]1000000) ([uint64]900000) ([uint64]2000) ([uint64]100) ([uint64]30) ([uint64]5)
    'LAN [USB]' = New-Statistics 'LAN [USB]' ([uint64]1152921504606846977) ([uint64]0) ([uint64]5) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0)
    'LAN S' = New-Statistics 'LAN S' ([uint64]111) ([uint64]222) $null $null ([uint64]3) ([uint64]1) ([uint64]4) ([uint64]2)
    'Wi-Fi *' = New-Statistics 'Wi-Fi *' ([uint64]5497558138880) ([uint64]4398046511104) ([uint64]7000000) ([uint64]6000000) ([uint64]10) ([uint64]20) ([uint64]1) ([uint64]2)
    'Wi-Fi 2' = New-Statistics 'Wi-Fi 2' ([uint64]10) ([uint64]20) ([uint64]1) ([uint64]2) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0)
    $turkish = New-Statistics $turkish ([uint64]1099511627777) ([uint64]1099511627778) ([uint64]11) ([uint64]12) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0)
    "vEthernet (Varsay$([char]0x131)lan Anahtar)" = New-Statistics 'vEthernet' $null ([uint64]5) ([uint64]1) ([uint64]1) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0)
  }
  $m.IPAddresses = @{ 12 = @('192.0.2.10', '198.51.100.7'); 9 = @('192.0.2.33'); 30 = @('203.0.113.5') }
  $m.Established = 3

  $quiet = New-Machine
  $quiet.NetAdapters = @(New-Adapter 'Ethernet' 'Intel(R) I211 Gigabit Network Connection' 'Up' '00-1A-2B-3C-4D-5F' '1 Gbps' 4)
  $quiet.Statistics = @{ 'Ethernet' = New-Statistics 'Ethernet' ([uint64]4096) ([uint64]2048) ([uint64]40) ([uint64]20) ([uint64]0) ([uint64]0) ([uint64]0) ([uint64]0) }
  $quiet.IPAddresses = @{ 4 = @('192.0.2.44') }

  $empty = New-Machine
  $empty.TcpFails = $true

  $broken = New-Machine
  $broken.NetAdapterFails = $true

  [ordered]@{
    turkish_names_and_wildcards = $m
    no_established_connection = $quiet
    no_adapters_tcp_query_fails = $empty
    adapter_list_fails = $broken
  }
}

function Get-VukoAuditMachines {
  $office = New-Machine
  $office.ComputerName = "MUHASEBE-$([char]0x130)$([char]0x15E)-01"
  $office.Cim = [ordered]@{
    Win32_OperatingSystem = @([pscustomobject]@{ Caption = 'Microsoft Windows 11 Pro'; BuildNumber = '22631'; LastBootUpTime = $script:Now.AddDays(-1).AddHours(-14).AddMinutes(-30) })
    Win32_ComputerSystem = @([pscustomobject]@{ TotalPhysicalMemory = [uint64]17079869440; Manufacturer = 'Dell Inc.'; Model = "OptiPlex 7090 $([char]0x130)$([char]0x15F) $([char]0x130)stasyonu" })
    Win32_Processor = @([pscustomobject]@{ Name = 'Intel(R) Core(TM) i7-11700 @ 2.50GHz' }, [pscustomobject]@{ Name = 'Second socket' })
    Win32_BaseBoard = @([pscustomobject]@{ Manufacturer = 'Dell Inc.'; Product = '0J37VM ' })
    Win32_VideoController = @([pscustomobject]@{ Name = 'Intel(R) UHD Graphics 750' }, [pscustomobject]@{ Name = 'Microsoft Basic Display Adapter' })
    Win32_BIOS = @([pscustomobject]@{ SMBIOSBIOSVersion = '2.19.0' })
    Win32_LogicalDisk = @(
      [pscustomobject]@{ DeviceID = 'C:'; DriveType = [uint32]3; Size = [uint64]256060514304; FreeSpace = [uint64]123456789012 }
      [pscustomobject]@{ DeviceID = 'D:'; DriveType = [uint32]3; Size = [uint64]0; FreeSpace = [uint64]0 }
      [pscustomobject]@{ DeviceID = 'E:'; DriveType = [uint32]2; Size = [uint64]31914983424; FreeSpace = [uint64]1000 }
      [pscustomobject]@{ DeviceID = 'F:'; DriveType = [uint32]3; Size = [uint64]2415919104; FreeSpace = [uint64]0 }
    )
    Win32_Service = @(
      [pscustomobject]@{ DisplayName = "Windows G$([char]0xFC)ncelle$([char]0x15F)tirme"; StartMode = 'Auto'; State = 'Stopped' }
      [pscustomobject]@{ DisplayName = "Yazd$([char]0x131)rma Biriktiricisi"; StartMode = 'Auto'; State = 'Running' }
      [pscustomobject]@{ DisplayName = "$([char]0x130)ndeksleme Hizmeti"; StartMode = 'Manual'; State = 'Stopped' }
      [pscustomobject]@{ DisplayName = "Uzak Masa$([char]0xFC)st$([char]0xFC)"; StartMode = 'Auto'; State = 'Stopped' }
      [pscustomobject]@{ DisplayName = "B$([char]0xFC)y$([char]0xFC)k Harf Hizmeti"; StartMode = 'Auto'; State = 'RUNNING' }
      [pscustomobject]@{ DisplayName = "Gecikmeli $([char]0x130)$([char]0x15F)lem"; StartMode = 'AUTO'; State = 'Start Pending' }
      [pscustomobject]@{ DisplayName = 'Kapali Hizmet'; StartMode = 'Disabled'; State = 'Stopped' }
    )
  }
  $office.Registry = [ordered]@{
    $script:UninstallRoot = @(
      New-UninstallKey '7-Zip' @{ DisplayName = '7-Zip 23.01 (x64)'; DisplayVersion = '23.01' }
      New-UninstallKey 'AddressBook' @{}
      New-UninstallKey 'BadName' @{ DisplayName = $script:Malformed; DisplayVersion = '9.9' }
      New-UninstallKey "$([char]0xC7)ay Saati_is1" @{ DisplayName = "$([char]0xC7)ay Saati"; Publisher = 'Demlik' }
      New-UninstallKey 'Disk1' @{ DisplayName = "D$([char]0x131)sk Arac$([char]0x131)"; DisplayVersion = '1.1' }
      New-UninstallKey 'Disk2' @{ DisplayName = 'DISK ARACI'; DisplayVersion = '1.2' }
      New-UninstallKey 'EmptyName' @{ DisplayName = ''; DisplayVersion = '0.1' }
      New-UninstallKey 'Internet1' @{ DisplayName = "$([char]0x130)nternet Gezgini"; DisplayVersion = $script:Malformed }
      New-UninstallKey 'KB5034441' @{ DisplayVersion = '1.0'; Publisher = 'Microsoft Corporation' }
      New-UninstallKey 'Internet2' @{ DisplayName = 'internet gezgini'; DisplayVersion = '2.0' }
      New-UninstallKey '{4A03706F-666A-4037-7777-5F2748764D10}' @{ DisplayName = 'Microsoft Edge'; DisplayVersion = '122.0.2365.80' }
      New-UninstallKey "$([char]0xDC)r$([char]0xFC)n [x64] *" @{ DisplayName = "$([char]0xDC)r$([char]0xFC)n [x64] * $([char]::ConvertFromUtf32(0x1F600)) `"$([char]0xD6)zel`" 'tek'"; DisplayVersion = [int]5 }
      New-UninstallKey 'Wireshark' @{ DisplayName = 'Wireshark 4.2.0 x64'; DisplayVersion = '4.2.0' }
    )
    $script:Uninstall32Root = @(
      New-UninstallKey '{4A03706F-666A-4037-7777-5F2748764D10}' @{ DisplayName = 'Microsoft Edge'; DisplayVersion = '122.0.2365.80' }
      New-UninstallKey 'KB2' @{ DisplayVersion = '7.7' }
      New-UninstallKey 'Wireshark' @{ DisplayName = 'WIRESHARK 4.2.0 X64'; DisplayVersion = '4.2.0' }
    )
    $script:UserUninstallRoot = @(
      New-UninstallKey 'ZoomUMX' @{ DisplayName = 'Zoom Workplace'; DisplayVersion = '6.2.5' }
      New-UninstallKey 'Spotify' @{ DisplayName = 'Spotify'; DisplayVersion = '1.2.45' }
      New-UninstallKey 'Wireshark' @{ DisplayName = 'wireshark 4.2.0 x64'; DisplayVersion = '4.2.0' }
    )
  }
  $office.Processes = @(
    foreach ($p in @(
        @('explorer', 314572800), @('msedge', 734003200), @("$([char]0xC7)al$([char]0x131)$([char]0x15F)ma_Alan$([char]0x131)", 1572864),
        @('svchost', 2621440), @('MsMpEng', 262144000), @("$([char]0x130)$([char]0x15F)lemci_$([char]0x130)zleyici", 52428800),
        @('Teams', 419430400), @('OUTLOOK', 209715200), @('dwm', 104857600), @('System', 157286),
        @('Idle', 8192), @('WINWORD', 157286400), @('csrss', 5242880), @('lsass', 15728640))) {
      [pscustomobject]@{ ProcessName = $p[0]; WorkingSet64 = [long]$p[1] }
    })
  $office.FirewallProfiles = @(
    [pscustomobject]@{ Name = 'Domain'; Enabled = 'True' }
    [pscustomobject]@{ Name = 'Private'; Enabled = 'True' }
    [pscustomobject]@{ Name = 'Public'; Enabled = 'False' })
  $office.Defender = [pscustomobject]@{ AntivirusEnabled = $true; AntivirusSignatureLastUpdated = [datetime]::new(2026, 3, 9, 7, 8, 9) }
  $office.IPConfigurations = @(
    [pscustomobject]@{ InterfaceAlias = 'Ethernet'; IPv4DefaultGateway = @([pscustomobject]@{ NextHop = '198.51.100.1' }) }
    [pscustomobject]@{ InterfaceAlias = 'LAN'; IPv4DefaultGateway = $null }
    [pscustomobject]@{ InterfaceAlias = 'Wi-Fi'; IPv4DefaultGateway = @([pscustomobject]@{ NextHop = '192.0.2.1' }) }
    [pscustomobject]@{ InterfaceAlias = 'Wi-Fi 2'; IPv4DefaultGateway = @([pscustomobject]@{ NextHop = '198.51.100.1' }) })
  $office.DnsServers = @(
    [pscustomobject]@{ InterfaceAlias = 'Ethernet'; AddressFamily = 2; ServerAddresses = @('192.0.2.53', '198.51.100.53') }
    [pscustomobject]@{ InterfaceAlias = 'LAN'; AddressFamily = 2; ServerAddresses = @() }
    [pscustomobject]@{ InterfaceAlias = 'Ethernet'; AddressFamily = 23; ServerAddresses = @('2001:db8::53') }
    [pscustomobject]@{ InterfaceAlias = 'Wi-Fi'; AddressFamily = 2; ServerAddresses = @('', '198.51.100.53', '203.0.113.53') })

  # A home computer where most queries fail or find nothing: 32-bit
  # Windows has no WOW6432Node key.
  $bare = New-Machine
  $bare.Cim = [ordered]@{
    Win32_OperatingSystem = @([pscustomobject]@{ Caption = 'Microsoft Windows 10 Home'; BuildNumber = '19045'; LastBootUpTime = $null })
    Win32_ComputerSystem = @([pscustomobject]@{ TotalPhysicalMemory = $null; Manufacturer = $null; Model = '' })
    Win32_BaseBoard = @()
    Win32_BIOS = @([pscustomobject]@{ SMBIOSBIOSVersion = 'V1.0' })
    Win32_LogicalDisk = @([pscustomobject]@{ DeviceID = 'C:'; DriveType = [uint32]3; Size = [uint64]56371445760; FreeSpace = [uint64]1073741824 })
    Win32_Service = @([pscustomobject]@{ DisplayName = 'Only'; StartMode = 'Auto'; State = 'Running' })
  }
  $bare.Registry = [ordered]@{ $script:UninstallRoot = @(New-UninstallKey 'Tek' @{ DisplayName = 'Tek Program'; DisplayVersion = '1' }) }
  $bare.Processes = @([pscustomobject]@{ ProcessName = 'Idle'; WorkingSet64 = [long]0 })

  # More programs than the script emits, spread over the three keys in
  # falling order, each nameless key right after a named one: the script
  # emits the first 5,000 named ones as read, unsorted, and the program
  # sorts them and keeps 120.
  $many = New-Machine
  $many.ComputerName = 'DEPO'
  $many.Cim = [ordered]@{
    Win32_OperatingSystem = @([pscustomobject]@{ Caption = 'Microsoft Windows 11 Enterprise'; BuildNumber = '26100'; LastBootUpTime = $script:Now.AddHours(-20) })
  }
  $keys = @{}
  foreach ($root in $script:UninstallRoot, $script:Uninstall32Root, $script:UserUninstallRoot) { $keys[$root] = [System.Collections.Generic.List[object]]::new() }
  foreach ($i in 5010..1) {
    $root = $script:UserUninstallRoot
    if ($i -gt 3400) { $root = $script:UninstallRoot } elseif ($i -gt 1700) { $root = $script:Uninstall32Root }
    $keys[$root].Add((New-UninstallKey ('App{0:d4}' -f $i) @{ DisplayName = 'Uygulama {0:d4}' -f $i; DisplayVersion = "1.$i" }))
    if ($i % 10 -eq 0) { $keys[$root].Add((New-UninstallKey ('KB{0:d4}' -f $i) @{ DisplayVersion = "9.$i" })) }
  }
  $many.Registry = [ordered]@{
    $script:UninstallRoot = $keys[$script:UninstallRoot].ToArray()
    $script:Uninstall32Root = $keys[$script:Uninstall32Root].ToArray()
    $script:UserUninstallRoot = $keys[$script:UserUninstallRoot].ToArray()
  }
  $many.Defender = [pscustomobject]@{ AntivirusEnabled = $false; AntivirusSignatureLastUpdated = $null }

  [ordered]@{ office_pc = $office; bare_machine = $bare; many_programs = $many }
}
