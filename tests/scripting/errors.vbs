ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim x, log

' On Error Resume Next continues with the next statement and fills Err
On Error Resume Next
x = 1 / 0
Check "Err.Number", Err.Number, CLng(11)
Check "Err.Description", Err.Description, "Division by zero"
Check "Err.Source", Err.Source, "Microsoft VBScript runtime error"
Err.Clear
Check "Err.Clear", Err.Number & "|" & Err.Description, "0|"
Err.Raise 5
Check "Raise standard error", Err.Number & " " & Err.Description, "5 Invalid procedure call or argument"
Err.Raise vbObjectError + 513, "MySource", "My text"
Check "Raise own error", Err.Number, CLng(vbObjectError + 513)
Check "Raise own source", Err.Source, "MySource"
Check "Raise own description", Err.Description, "My text"
Err.Clear
Err.Raise 1234
Check "unknown number", Err.Description, "Unknown runtime error"
On Error GoTo 0
Check "On Error GoTo 0 clears Err", Err.Number, CLng(0)

' an error in a callee resumes in the caller after the call
Function Fails()
  log = log & "a"
  x = 1 / 0
  log = log & "never"
End Function
Sub Caller()
  On Error Resume Next
  Fails
  log = log & "b"
End Sub
log = "" : Caller
Check "error unwinds to the handler's frame", log, "ab"

' a handler ends with its procedure
Sub Handles()
  On Error Resume Next
  x = CInt("bad")
End Sub
Handles
Check "Err is visible after the call", Err.Number, CLng(13)
Err.Clear

' resuming inside If: the next statement is the first of the block
On Error Resume Next
log = ""
If 1 / 0 Then
  log = "then"
Else
  log = "else"
End If
On Error GoTo 0
Check "error in a condition", log, "then"

' loops whose first line fails are skipped, not run for ever
Dim cnt : cnt = 0
On Error Resume Next
For Each x In 5 : cnt = cnt + 1 : Next
For x = 1 To "many" : cnt = cnt + 1 : Next
On Error GoTo 0
Check "failed loop heads", cnt, 0

' run-time error numbers
CheckErrors Array( _
  "Dim a(2) : a(3) = 1", 9, "Dim a(2) : ReDim a(4)", 10, "Set x = Nothing : y = x.Foo", 91, "x = 5 : x.Foo", 424, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.NoSuch", 438, "Set x = 5", 424, _
  "x = CreateObject(""No.Such"")", 429, "Set x = New NoSuchClass", 506, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Add 1, 1 : x.Add 1, 2", 457, _
  "For Each x In 5 : Next", 451, "x = Len(Null) + Chr(Null)", 94, "x = Mid(""a"", 0)", 5, _
  "Err.Raise 6", 6, "x = UBound(5)", 13, "Dim a() : x = UBound(a)", 9, "ReDim a(-2)", 9, _
  "Const k = 1 : k = 2", 501, "x = Array(1)(5)", 9, "x = .Foo", 505, ".Foo = 1", 505)

' Option Explicit in its own unit, with the name in the message
Dim msg
On Error Resume Next
ExecuteGlobal "Option Explicit" & vbLf & "Sub UsesUndeclared() : zZ = 1 : End Sub"
UsesUndeclared
msg = Err.Number & " " & Err.Description
On Error GoTo 0
Check "Variable is undefined", msg, "500 Variable is undefined: 'zZ'"

' compile errors through Execute carry their numbers
On Error Resume Next
Execute "x = "
Check "compile error number", Err.Number, CLng(1023)
Check "compile error text", Err.Description, "Expected expression"
On Error GoTo 0

' deep recursion gives Out of stack space instead of a crash
Function Deep(n) : Deep = Deep(n + 1) : End Function
Check "deep recursion", ErrorOf("x = Deep(1)"), CLng(28)

'' Err.Raise keeps the source and description Err still holds, maps system codes to the
' language's numbers and treats numbers beyond 65535 as an invalid call
On Error Resume Next
Err.Raise 1, "src", "desc"
Err.Raise 5
Check "Raise keeps source", Err.Source, "src"
Check "Raise keeps description", Err.Number & " " & Err.Description, "5 desc"
Err.Clear
Err.Raise &h8007000E&
Check "Raise of a system out-of-memory code", Err.Number & " " & Err.Description, "7 Out of memory"
Err.Clear
Err.Raise &h10000&
Check "Raise beyond 65535", Err.Number, CLng(5)
Err.Clear
Set x = CreateObject("Scripting.Dictionary")
x.NoSuchMember
Check "438 names no member", Err.Description, "Object doesn't support this property or method"
Err.Clear
On Error GoTo 0

' error numbers of statements
CheckErrors Array( _
  "x = 42 : t = x()", 13, "v = 42 : v", 13, "Execute 42", 13, "ExecuteGlobal 42", 13, _
  "x = Eval(""1 + "")", 1002, "x = Eval(""&O8"")", 1002, "Sub HasLocal : Dim l : l = 1 : l : End Sub : HasLocal", 13)

' a For line that fails under On Error Resume Next skips its loop
cnt = 0
On Error Resume Next
For x = 1 / 0 To 100 : cnt = cnt + 1 : Next
For x = 1 To 3
  cnt = cnt + 10
Next
On Error GoTo 0
Check "For with a failing start", cnt, 30

' huge arrays fail cleanly
Check "huge ReDim", ErrorOf("ReDim big(2000000000)"), CLng(7)
Check "huge Split fails before filling memory", ErrorOf("x = Split(String(70000000, "",""), "","")"), CLng(7)
Check "Split of empty fields", UBound(Split(String(100000, ","), ",")), CLng(100000)

Done
