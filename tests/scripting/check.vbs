' Shared assertions for the conformance scripts, loaded with ExecuteGlobal.
Dim failures, checks
failures = 0
checks = 0

' A value as text with its subtype, so that 1 and "1" and 1.0 differ.
Function Show(v)
  If IsArray(v) Then
    Dim i, s
    s = "Array("
    For i = LBound(v) To UBound(v)
      If i > LBound(v) Then s = s & ","
      s = s & Show(v(i))
    Next
    Show = s & ")"
  ElseIf IsObject(v) Then
    If v Is Nothing Then Show = "Nothing" Else Show = "Object:" & TypeName(v)
  ElseIf IsNull(v) Then
    Show = "Null"
  ElseIf IsEmpty(v) Then
    Show = "Empty"
  Else
    Show = TypeName(v) & ":" & CStr(v)
  End If
End Function

Sub Check(what, got, want)
  checks = checks + 1
  If Show(got) <> Show(want) Then
    failures = failures + 1
    WScript.Echo "FAIL " & what & ": got " & Show(got) & ", want " & Show(want)
  End If
End Sub

' Pairs of expression text and expected value, evaluated with Eval.
Sub CheckEval(cases)
  Dim i, got
  For i = 0 To UBound(cases) Step 2
    On Error Resume Next
    got = Empty
    got = Eval(cases(i))
    If Err.Number <> 0 Then got = "error " & Err.Number
    On Error GoTo 0
    Check cases(i), got, cases(i + 1)
  Next
End Sub

' The error number a statement raises (0 for none), run as script-level code.
Function ErrorOf(code)
  On Error Resume Next
  ExecuteGlobal code
  ErrorOf = Err.Number
  Err.Clear
End Function

' Pairs of statement text and expected error number.
Sub CheckErrors(cases)
  Dim i
  For i = 0 To UBound(cases) Step 2
    Check cases(i), ErrorOf(cases(i)), CLng(cases(i + 1))
  Next
End Sub

Sub Done()
  If failures > 0 Then
    WScript.Echo failures & " of " & checks & " checks failed"
    WScript.Quit 1
  End If
  WScript.Echo checks & " checks passed"
End Sub
