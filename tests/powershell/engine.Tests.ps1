# The product's PowerShell texts on a real PowerShell engine, in the culture
# this process was started in and one language mode: the engine keeps
# conversion caches for the whole process, so a session locked down beside
# a full one would not behave as on a locked-down Windows. Script outputs
# are written to $Output for the native decoder test; the install commands
# (full language only: Windows refuses their COM object in a locked-down
# session) and the syntax are checked here.
param(
  [Parameter(Mandatory)][string]$Culture,
  [Parameter(Mandatory)][ValidateSet('FullLanguage', 'ConstrainedLanguage')][string]$LanguageMode,
  [Parameter(Mandatory)][string]$Texts,
  [Parameter(Mandatory)][string]$Output
)

BeforeDiscovery {
  . $PSScriptRoot/machines.ps1
  $scriptRuns = foreach ($script in @(
      @{ Script = 'adapter'; Machines = Get-VukoAdapterMachines }
      @{ Script = 'audit'; Machines = Get-VukoAuditMachines })) {
    foreach ($case in $script.Machines.Keys) { @{ Script = $script.Script; Case = $case; Mode = $LanguageMode } }
  }
  $full = $LanguageMode -eq 'FullLanguage'
  $installCases = @((Get-Content -Raw -LiteralPath (Join-Path $Texts 'install.json') | ConvertFrom-Json).cases |
      ForEach-Object { @{ Case = $_ } })
  $syntaxFiles = @('adapter.ps1', 'audit.ps1' | ForEach-Object { @{ File = $_ } })
}

BeforeAll {
  . $PSScriptRoot/engine.ps1
  . $PSScriptRoot/machines.ps1
  $machines = @{ adapter = Get-VukoAdapterMachines; audit = Get-VukoAuditMachines }
  $stubs = Get-Content -Raw -LiteralPath (Join-Path $PSScriptRoot 'windows_commands.ps1')
  $recorders = Get-Content -Raw -LiteralPath (Join-Path $PSScriptRoot 'install_commands.ps1')
  $install = Get-Content -Raw -LiteralPath (Join-Path $Texts 'install.json') | ConvertFrom-Json
  $utf8 = [System.Text.UTF8Encoding]::new($false)
  # Outputs of an earlier run must not pass for this one.
  New-Item -ItemType Directory -Force -Path $Output | Out-Null
  Get-ChildItem -LiteralPath $Output -Filter "*.$Culture.$LanguageMode.*" | Microsoft.PowerShell.Management\Remove-Item -Force

  function Assert-SameBytes([string]$Actual, [string]$Expected, [string]$What) {
    $a = [Convert]::ToHexString($utf8.GetBytes($Actual)); $e = [Convert]::ToHexString($utf8.GetBytes($Expected))
    $a | Should -BeExactly $e -Because "$What must arrive byte for byte ('$Actual' vs '$Expected')"
  }
  function Invoke-Install([string]$Command, [bool]$SaveFails = $false, [int]$RemoveRefusals = 0) {
    $record = [System.Collections.Generic.List[object]]::new()
    $run = Invoke-VukoText -Text $Command -Prelude $recorders -Variables @{
      VukoRecord = $record; VukoSaveFails = $SaveFails; VukoRemoveRefusals = $RemoveRefusals
    }
    @{ Run = $run; Record = $record }
  }
  function ConvertTo-LocalPath([string]$WindowsPath) { $WindowsPath -replace '\\', '/' }
}

Describe 'The engine' {
  It 'is PowerShell 7 running in <Culture>' {
    $PSVersionTable.PSVersion.Major | Should -Be 7
    [cultureinfo]::CurrentCulture.Name | Should -Be $Culture
  }
}

Describe 'The product scripts' {
  It '<Script>: <Case> in <Mode>' -ForEach $scriptRuns {
    $text = Get-Content -Raw -LiteralPath (Join-Path $Texts "$Script.ps1") -Encoding utf8NoBOM
    $machine = $machines[$Script][$Case]
    $env:COMPUTERNAME = $machine.ComputerName
    $run = Invoke-VukoText -Text $text -Prelude $stubs -Variables @{ VukoMachine = $machine } -LanguageMode $Mode
    $run.LanguageMode | Should -Be $Mode
    $run.Culture | Should -Be $Culture
    if ($Culture -eq 'tr-TR') { $run.UpperI | Should -BeExactly ([string][char]0x130) -Because 'Turkish casing must be active' }
    $name = Join-Path $Output "$Script.$Case.$Culture.$Mode"
    if ($null -ne $run.Failure) {
      [System.IO.File]::WriteAllText("$name.failed", $run.Failure + "`n" + $run.Output, $utf8)
    } else {
      [System.IO.File]::WriteAllText("$name.out", $run.Output, $utf8)
    }
  }
}

if ($full) {
  Describe 'The install commands' {
    BeforeAll {
      # Whatever an earlier run left behind must not decide this one.
      if (Test-Path -LiteralPath $install.root) { Microsoft.PowerShell.Management\Remove-Item -LiteralPath $install.root -Recurse -Force }
    }

    It 'save the shortcut with every path intact: <Case.name>' -ForEach $installCases {
      $got = Invoke-Install $Case.shortcutCommand
      $got.Run.Failure | Should -BeNullOrEmpty
      $got.Run.Output | Should -BeNullOrEmpty
      $got.Record.Count | Should -Be 1
      $saved = $got.Record[0]
      $saved.Call | Should -Be 'Save'
      Assert-SameBytes $saved.Path $Case.shortcut 'the shortcut path'
      Assert-SameBytes $saved.TargetPath $Case.programFile 'the target'
      Assert-SameBytes $saved.WorkingDirectory $Case.folder 'the working folder'
      Assert-SameBytes $saved.IconLocation ($Case.programFile + ',0') 'the icon'
    }

    It 'removes the program file and its folder: <Case.name>' -ForEach $installCases {
      $file = ConvertTo-LocalPath $Case.programFile
      $folder = ConvertTo-LocalPath $Case.folder
      New-Item -ItemType Directory -Force -Path $folder | Out-Null
      [System.IO.File]::WriteAllText($file, 'MZ')
      $got = Invoke-Install $Case.cleanupCommand
      $got.Run.Failure | Should -BeNullOrEmpty
      $got.Run.Output | Should -BeNullOrEmpty
      ($got.Record | ForEach-Object Call) -join ',' | Should -Be 'Wait-Process,Remove-Item,Remove-Item'
      # The uninstalling process ends only when its last message is closed.
      $got.Record[0].Id | Should -Be $install.uninstallerProcessId
      Assert-SameBytes $got.Record[1].Path $Case.programFile 'the program file'
      Assert-SameBytes $got.Record[2].Path $Case.folder 'the installation folder'
      Test-Path -LiteralPath $file | Should -BeFalse
      Test-Path -LiteralPath $folder | Should -BeFalse
      Test-Path -LiteralPath (Split-Path $folder) | Should -BeTrue
    }

    It 'leaves an installation folder that still holds a file' {
      $case = $install.cases[0]
      $folder = ConvertTo-LocalPath $case.folder
      New-Item -ItemType Directory -Force -Path $folder | Out-Null
      [System.IO.File]::WriteAllText((ConvertTo-LocalPath $case.programFile), 'MZ')
      [System.IO.File]::WriteAllText((Join-Path $folder 'notlar.txt'), 'kalsın')
      $got = Invoke-Install $case.cleanupCommand
      $got.Run.Failure | Should -BeNullOrEmpty
      Test-Path -LiteralPath (ConvertTo-LocalPath $case.programFile) | Should -BeFalse
      Test-Path -LiteralPath (Join-Path $folder 'notlar.txt') | Should -BeTrue
      Microsoft.PowerShell.Management\Remove-Item -LiteralPath $folder -Recurse -Force
    }

    It 'tries a program file that is still in use again, and gives up after a while' {
      $case = $install.cases[0]
      $file = ConvertTo-LocalPath $case.programFile
      $folder = ConvertTo-LocalPath $case.folder
      foreach ($refusals in 3, 25) {
        New-Item -ItemType Directory -Force -Path $folder | Out-Null
        [System.IO.File]::WriteAllText($file, 'MZ')
        $got = Invoke-Install $case.cleanupCommand -RemoveRefusals $refusals
        $got.Run.Failure | Should -BeNullOrEmpty
        $calls = @($got.Record | ForEach-Object Call)
        $tries = @($calls | Where-Object { $_ -eq 'Remove-Item' }).Count - 1
        if ($refusals -eq 3) {
          $tries | Should -Be 4
          Test-Path -LiteralPath $file | Should -BeFalse
        } else {
          $tries | Should -Be 20
          Test-Path -LiteralPath $file | Should -BeTrue
          Microsoft.PowerShell.Management\Remove-Item -LiteralPath $folder -Recurse -Force
        }
        @($got.Record | Where-Object Call -eq 'Start-Sleep' | ForEach-Object Milliseconds | Sort-Object -Unique) | Should -Be @(500)
      }
    }

    It 'ends with an error when the shortcut cannot be saved' {
      $got = Invoke-Install $install.cases[0].shortcutCommand -SaveFails $true
      $got.Run.Failure | Should -Match 'Unable to save shortcut'
    }
  }

  Describe 'Syntax' {
    It '<File> parses with no error and only Windows PowerShell 5.1 syntax' -ForEach $syntaxFiles {
      Get-VukoSyntaxProblems (Get-Content -Raw -LiteralPath (Join-Path $Texts $File) -Encoding utf8NoBOM) | Should -BeNullOrEmpty
    }

    It 'every generated install command parses with no error and only 5.1 syntax' {
      $install.cases.Count | Should -BeGreaterThan 0
      foreach ($c in $install.cases) {
        Get-VukoSyntaxProblems $c.shortcutCommand | Should -BeNullOrEmpty -Because $c.name
        Get-VukoSyntaxProblems $c.cleanupCommand | Should -BeNullOrEmpty -Because $c.name
      }
    }

    It 'the check finds parse errors' {
      $problems = @(Get-VukoSyntaxProblems (Get-Content -Raw -LiteralPath (Join-Path $PSScriptRoot 'data/broken.ps1')))
      $problems.Count | Should -BeGreaterOrEqual 2
    }

    It 'the check finds every construct that Windows PowerShell 5.1 lacks' {
      $problems = @(Get-VukoSyntaxProblems (Get-Content -Raw -LiteralPath (Join-Path $PSScriptRoot 'data/newer_syntax.ps1')))
      foreach ($kind in 'PipelineChainAst', 'TernaryExpressionAst', 'BinaryExpressionAst', 'AssignmentStatementAst',
        'MemberExpressionAst', 'IndexExpressionAst', 'PipelineAst', 'NamedBlockAst', 'escape `e', 'escape `u') {
        ($problems -match [regex]::Escape($kind)).Count | Should -BeGreaterThan 0 -Because "$kind must be found"
      }
    }
  }
}
