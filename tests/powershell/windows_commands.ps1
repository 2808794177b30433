# Stand-ins for the Windows-only commands the product's scripts call, and
# for Get-Process and Get-Date, answering from the machine described by
# $VukoMachine (see machines.ps1). They fail the way Windows fails: a missing
# or malformed registry value is a statement-terminating error, a name or
# connection that is not there is an ObjectNotFound error. Functions take
# precedence over cmdlets of the same name, and functions defined before the
# session is locked keep the full language.

function New-VukoError([string]$Message, [string]$Id, [System.Management.Automation.ErrorCategory]$Category, $Target) {
  [System.Management.Automation.ErrorRecord]::new([System.Exception]::new($Message), $Id, $Category, $Target)
}

function Get-NetAdapter {
  [CmdletBinding()] param()
  if ($VukoMachine.NetAdapterFails) {
    $PSCmdlet.WriteError((New-VukoError 'Access denied' 'Windows System Error 5,Get-NetAdapter' PermissionDenied $null))
    return
  }
  $VukoMachine.NetAdapters
}

# -Name is a wildcard pattern, compared without regard to letter case in
# every culture, as the CIM query does it.
function Get-NetAdapterStatistics {
  [CmdletBinding()] param([Parameter(Position = 0)][string[]]$Name)
  foreach ($pattern in $Name) {
    $wildcard = [System.Management.Automation.WildcardPattern]::new($pattern, [System.Management.Automation.WildcardOptions]'IgnoreCase, CultureInvariant')
    $found = @($VukoMachine.NetAdapters | Where-Object { $wildcard.IsMatch($_.Name) -and $VukoMachine.Statistics.Contains($_.Name) } |
      ForEach-Object { $VukoMachine.Statistics[$_.Name] })
    if ($found.Count -eq 0) {
      $PSCmdlet.WriteError((New-VukoError "No MSFT_NetAdapterStatisticsSettingData objects found with property 'Name' equal to '$pattern'.  Verify the value of the property and retry." 'CmdletizationQuery_NotFound_Name,Get-NetAdapterStatistics' ObjectNotFound $pattern))
      continue
    }
    $found
  }
}

function Get-NetIPAddress {
  [CmdletBinding()] param([uint32]$InterfaceIndex, [ValidateSet('IPv4', 'IPv6')][string]$AddressFamily)
  $addresses = @($VukoMachine.IPAddresses[[int]$InterfaceIndex] | Where-Object { $_ })
  if ($addresses.Count -eq 0) {
    $PSCmdlet.WriteError((New-VukoError "No MSFT_NetIPAddress objects found with property 'InterfaceIndex' equal to '$InterfaceIndex'.  Verify the value of the property and retry." 'CmdletizationQuery_NotFound_InterfaceIndex,Get-NetIPAddress' ObjectNotFound $InterfaceIndex))
    return
  }
  foreach ($a in $addresses) { [pscustomobject]@{ IPAddress = $a; InterfaceIndex = $InterfaceIndex; AddressFamily = $AddressFamily } }
}

function Get-NetTCPConnection {
  [CmdletBinding()] param([string]$State)
  if ($VukoMachine.TcpFails) {
    $PSCmdlet.WriteError((New-VukoError 'The RPC server is unavailable.' 'HRESULT 0x800706ba,Get-NetTCPConnection' NotSpecified $null))
    return
  }
  $count = [int]$VukoMachine.Established
  if ($State -ne 'Established' -or $count -eq 0) {
    $PSCmdlet.WriteError((New-VukoError "No MSFT_NetTCPConnection objects found with property 'State' equal to '$State'.  Verify the value of the property and retry." 'CmdletizationQuery_NotFound_State,Get-NetTCPConnection' ObjectNotFound $State))
    return
  }
  foreach ($i in 1..$count) { [pscustomobject]@{ State = 'Established'; LocalPort = 49000 + $i } }
}

# Only the filter form "Property=Value" is understood; anything else fails,
# so a changed filter in the script cannot pass unnoticed.
function Get-CimInstance {
  [CmdletBinding()] param([Parameter(Position = 0)][string]$ClassName, [string]$Filter)
  if (-not $VukoMachine.Cim.Contains($ClassName)) {
    $PSCmdlet.WriteError((New-VukoError 'Invalid class ' 'HRESULT 0x80041010,Microsoft.Management.Infrastructure.CimCmdlets.GetCimInstanceCommand' MetadataError $ClassName))
    return
  }
  $items = @($VukoMachine.Cim[$ClassName])
  if ($Filter) {
    if ($Filter -notmatch '^(\w+)=(\w+)$') { throw "filter not understood by the stand-in: $Filter" }
    $property = $Matches[1]; $value = $Matches[2]
    $items = @($items | Where-Object { [string]$_.$property -eq $value })
  }
  $items
}

# Registry paths as the provider writes them.
function ConvertTo-VukoRegistryPath([string]$Path) {
  $p = $Path -replace '^Microsoft\.PowerShell\.Core\\Registry::', '' -replace '^Registry::', '' -replace '^HKLM:\\', 'HKEY_LOCAL_MACHINE\' -replace '^HKCU:\\', 'HKEY_CURRENT_USER\'
  $p.ToUpperInvariant()
}

# Keys by their full path, case ignored as the registry does; built once.
function Get-VukoRegistryKey([string]$Path) {
  if ($null -eq $script:VukoKeys) {
    $script:VukoKeys = [System.Collections.Generic.Dictionary[string, object]]::new([System.StringComparer]::Ordinal)
    foreach ($root in $VukoMachine.Registry.Keys) {
      foreach ($key in $VukoMachine.Registry[$root]) { $script:VukoKeys[(ConvertTo-VukoRegistryPath "$root\$($key.Name)")] = $key }
    }
  }
  $key = $null
  [void]$script:VukoKeys.TryGetValue((ConvertTo-VukoRegistryPath $Path), [ref]$key)
  $key
}

function Get-ChildItem {
  [CmdletBinding()] param([string[]]$LiteralPath)
  foreach ($path in $LiteralPath) {
    $root = @($VukoMachine.Registry.Keys | Where-Object { (ConvertTo-VukoRegistryPath $_) -ceq (ConvertTo-VukoRegistryPath $path) })
    if ($root.Count -eq 0) {
      $PSCmdlet.WriteError((New-VukoError "Cannot find path '$path' because it does not exist." 'PathNotFound,Microsoft.PowerShell.Commands.GetChildItemCommand' ObjectNotFound $path))
      continue
    }
    foreach ($key in $VukoMachine.Registry[$root[0]]) {
      $name = ($root[0] -replace '^HKLM:\\', 'HKEY_LOCAL_MACHINE\' -replace '^HKCU:\\', 'HKEY_CURRENT_USER\') + '\' + $key.Name
      [pscustomobject]@{
        PSPath = 'Microsoft.PowerShell.Core\Registry::' + $name
        PSChildName = $key.Name
        Name = $name
        SubKeyCount = 0
        ValueCount = $key.Values.Count
      }
    }
  }
}

# A missing value and one that cannot be read as its type end the statement
# whatever -ErrorAction says, as on Windows.
function Get-ItemPropertyValue {
  [CmdletBinding()] param([Parameter(Position = 0)][string[]]$LiteralPath, [Parameter(Position = 1)][string[]]$Name)
  foreach ($path in $LiteralPath) {
    $key = Get-VukoRegistryKey $path
    if ($null -eq $key) {
      $PSCmdlet.ThrowTerminatingError((New-VukoError "Cannot find path '$path' because it does not exist." 'PathNotFound,Microsoft.PowerShell.Commands.GetItemPropertyValueCommand' ObjectNotFound $path))
    }
    foreach ($n in $Name) {
      if (-not $key.Values.Contains($n)) {
        $e = [System.Management.Automation.ErrorRecord]::new([System.Management.Automation.PSArgumentException]::new("Property $n does not exist at path $path."), 'System.Management.Automation.PSArgumentException,Microsoft.PowerShell.Commands.GetItemPropertyValueCommand', 'InvalidArgument', $n)
        $PSCmdlet.ThrowTerminatingError($e)
      }
      $value = $key.Values[$n]
      if ($value -is [System.Management.Automation.PSObject] -and $value.PSObject.TypeNames -contains 'Vuko.MalformedRegistryValue') {
        $PSCmdlet.ThrowTerminatingError((New-VukoError 'Specified cast is not valid.' 'System.InvalidCastException,Microsoft.PowerShell.Commands.GetItemPropertyValueCommand' NotSpecified $n))
      }
      , $value
    }
  }
}

function Get-Process { [CmdletBinding()] param() $VukoMachine.Processes }

function Get-Date { [CmdletBinding()] param() $VukoMachine.Now }

# What the machine holds, or the error Windows gives when it holds nothing.
function Write-VukoAnswer($Cmdlet, $Answer, [string]$Message, [string]$Id) {
  if ($null -eq $Answer) { $Cmdlet.WriteError((New-VukoError $Message $Id NotSpecified $null)); return }
  $Answer
}

function Get-NetFirewallProfile {
  [CmdletBinding()] param()
  Write-VukoAnswer $PSCmdlet $VukoMachine.FirewallProfiles 'The service cannot be started.' 'Windows System Error 1058,Get-NetFirewallProfile'
}

function Get-MpComputerStatus {
  [CmdletBinding()] param()
  Write-VukoAnswer $PSCmdlet $VukoMachine.Defender 'The extrinsic Method could not be executed.' 'HRESULT 0x800106ba,Get-MpComputerStatus'
}

function Get-NetIPConfiguration { [CmdletBinding()] param() $VukoMachine.IPConfigurations }

function Get-DnsClientServerAddress {
  [CmdletBinding()] param([ValidateSet('IPv4', 'IPv6')][string]$AddressFamily)
  $family = if ($AddressFamily -eq 'IPv6') { 23 } else { 2 }
  $VukoMachine.DnsServers | Where-Object { $_.AddressFamily -eq $family }
}
