# Running the product's PowerShell texts as powershell.exe -Command would:
# each run in a fresh runspace (a fresh process on Windows), the stand-ins
# defined first, then the session locked to the language mode asked for.

$script:SessionState = [initialsessionstate]::CreateDefault2()

# Everything the console would show, in the order of its streams: the output
# objects as text, then errors, warnings and host text. A terminating error
# ends the run (powershell.exe exits with 1) and is returned as Failure.
function Invoke-VukoText {
  param(
    [Parameter(Mandatory)][string]$Text,
    [string[]]$Prelude = @(),
    [hashtable]$Variables = @{},
    [ValidateSet('FullLanguage', 'ConstrainedLanguage')][string]$LanguageMode = 'FullLanguage'
  )
  $runspace = [runspacefactory]::CreateRunspace($script:SessionState)
  $runspace.Open()
  $ps = [powershell]::Create()
  try {
    $ps.Runspace = $runspace
    foreach ($v in $Variables.GetEnumerator()) { $runspace.SessionStateProxy.SetVariable($v.Key, $v.Value) }
    foreach ($p in $Prelude) {
      [void]$ps.AddScript($p).Invoke()
      if ($ps.Streams.Error.Count -gt 0) { throw "prelude failed: $($ps.Streams.Error[0])" }
      $ps.Commands.Clear()
    }
    $runspace.SessionStateProxy.LanguageMode = $LanguageMode
    $probe = $ps.AddScript('$ExecutionContext.SessionState.LanguageMode.ToString(); [cultureinfo]::CurrentCulture.Name; ''i''.ToUpper()').Invoke()
    if ($probe.Count -ne 3 -or $ps.Streams.Error.Count -gt 0) { throw "the session could not be probed: $($ps.Streams.Error)" }
    $ps.Commands.Clear()

    $failure = $null
    $objects = @()
    try { $objects = @($ps.AddScript($Text).Invoke()) }
    catch { $failure = $_.Exception.InnerException.Message; if (-not $failure) { $failure = $_.Exception.Message } }
    $lines = [System.Collections.Generic.List[string]]::new()
    foreach ($o in $objects) {
      if ($o.BaseObject -is [string]) { $lines.Add($o.BaseObject) } else { $lines.Add(($o | Out-String).TrimEnd()) }
    }
    foreach ($e in $ps.Streams.Error) { $lines.Add([string]$e) }
    foreach ($w in $ps.Streams.Warning) { $lines.Add('WARNING: ' + $w.Message) }
    foreach ($i in $ps.Streams.Information) { $lines.Add([string]$i.MessageData) }
    # A hashtable, not a [pscustomobject] cast: a cast that a locked-down
    # run refused stays refused for the whole process.
    @{
      LanguageMode = $probe[0]
      Culture = $probe[1]
      UpperI = $probe[2]
      Output = $lines -join "`n"
      Failure = $failure
    }
  }
  finally {
    $ps.Dispose()
    $runspace.Dispose()
  }
}

# Parse errors, and syntax that Windows PowerShell 5.1 does not have, which
# the program's powershell.exe would refuse.
function Get-VukoSyntaxProblems([string]$Text) {
  $tokens = $null; $errors = $null
  $ast = [System.Management.Automation.Language.Parser]::ParseInput($Text, [ref]$tokens, [ref]$errors)
  foreach ($e in $errors) { "line $($e.Extent.StartLineNumber): $($e.Message)" }
  $newer = {
    param($n)
    $n -is [System.Management.Automation.Language.PipelineChainAst] -or
    $n -is [System.Management.Automation.Language.TernaryExpressionAst] -or
    ($n -is [System.Management.Automation.Language.BinaryExpressionAst] -and $n.Operator -eq 'QuestionQuestion') -or
    ($n -is [System.Management.Automation.Language.AssignmentStatementAst] -and $n.Operator -eq 'QuestionQuestionEquals') -or
    ($n -is [System.Management.Automation.Language.MemberExpressionAst] -and $n.NullConditional) -or
    ($n -is [System.Management.Automation.Language.IndexExpressionAst] -and $n.NullConditional) -or
    ($n -is [System.Management.Automation.Language.PipelineAst] -and $n.Background) -or
    ($n -is [System.Management.Automation.Language.NamedBlockAst] -and $n.BlockKind -eq 'Clean' -and -not $n.Unnamed)
  }
  foreach ($n in $ast.FindAll($newer, $true)) {
    "line $($n.Extent.StartLineNumber): $($n.GetType().Name) is not in Windows PowerShell 5.1: $($n.Extent.Text)"
  }
  # The escapes `e and `u{…} of double-quoted strings came with PowerShell 6.
  foreach ($t in $tokens) {
    if ($t.Kind -in 'StringExpandable', 'HereStringExpandable' -and $t.Text -match '(?<!`)(``)*`(e|u\{)') {
      "line $($t.Extent.StartLineNumber): the escape ``$($Matches[2]) is not in Windows PowerShell 5.1: $($t.Text)"
    }
  }
}
