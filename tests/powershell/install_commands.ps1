# Recorders for the install and uninstall commands: WScript.Shell's
# shortcut (Windows only) keeps what it was given instead of saving a file,
# Start-Sleep notes its time without waiting, Wait-Process the process it
# would wait for, and Remove-Item notes its paths and then removes for real. $VukoRecord (a list) receives one entry
# per call; with $VukoSaveFails set, Save fails as a refused write would.

function New-Object {
  [CmdletBinding()]
  param([Parameter(Position = 0)][string]$TypeName, [string]$ComObject, [Parameter(Position = 1)][object[]]$ArgumentList)
  if (-not $PSBoundParameters.ContainsKey('ComObject')) { return Microsoft.PowerShell.Utility\New-Object @PSBoundParameters }
  if ($ComObject -ne 'WScript.Shell') { throw "no stand-in for the COM object $ComObject" }
  $shell = [pscustomobject]@{ PSTypeName = 'Vuko.WScriptShell' }
  $shell | Add-Member -MemberType ScriptMethod -Name CreateShortcut -Value {
    param([string]$PathName)
    if ($PathName -notmatch '\.(lnk|url)$') { throw 'The shortcut pathname must end with .lnk or .url.' }
    $link = [pscustomobject]@{ FullName = $PathName; TargetPath = ''; WorkingDirectory = ''; IconLocation = ''; Arguments = '' }
    $link | Add-Member -MemberType ScriptMethod -Name Save -Value {
      if ($VukoSaveFails) { throw 'Unable to save shortcut "' + $this.FullName + '".' }
      $VukoRecord.Add([pscustomobject]@{ Call = 'Save'; Path = $this.FullName; TargetPath = $this.TargetPath; WorkingDirectory = $this.WorkingDirectory; IconLocation = $this.IconLocation })
    }
    $link
  }
  $shell
}

function Start-Sleep {
  [CmdletBinding()] param([Parameter(Position = 0)][double]$Seconds, [int]$Milliseconds)
  $VukoRecord.Add([pscustomobject]@{ Call = 'Start-Sleep'; Seconds = $Seconds; Milliseconds = $Milliseconds })
}

# Waits for nobody: notes which process it was asked to wait for.
function Wait-Process {
  [CmdletBinding()] param([int[]]$Id, [int]$Timeout)
  $VukoRecord.Add([pscustomobject]@{ Call = 'Wait-Process'; Id = $Id; Timeout = $Timeout })
}

# With $VukoRemoveRefusals set to N, the first N removals leave the file, as
# Windows does for a program file that still runs.
function Remove-Item {
  [CmdletBinding()] param([string[]]$LiteralPath, [switch]$Force)
  foreach ($p in $LiteralPath) { $VukoRecord.Add([pscustomobject]@{ Call = 'Remove-Item'; Path = $p }) }
  if ($global:VukoRemoveRefusals -gt 0) {
    $global:VukoRemoveRefusals--
    Write-Error "Cannot remove item: The process cannot access the file because it is being used by another process."
    return
  }
  Microsoft.PowerShell.Management\Remove-Item @PSBoundParameters
}
