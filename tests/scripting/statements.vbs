ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim i, j, s, n

' If in block and single-line forms
Function Classify(x)
  If x < 0 Then
    Classify = "neg"
  ElseIf x = 0 Then
    Classify = "zero"
  ElseIf x < 10 Then
    Classify = "small"
  Else
    Classify = "big"
  End If
End Function
Check "If/ElseIf", Classify(-1) & Classify(0) & Classify(5) & Classify(50), "negzerosmallbig"
s = ""
If 1 = 1 Then s = "a" : s = s & "b" Else s = "c"
If 1 = 2 Then s = s & "x" Else s = s & "y" : s = s & "z"
Check "single-line If with colons", s, "abyz"
If Null Then s = "null is true" Else s = "null is false"
Check "If Null", s, "null is false"
If 2 > 1 Then s = "nested" Else If 1 > 2 Then s = "no" Else s = "no2"
Check "Else If on one line", s, "nested"

' Select Case with lists, ranges and Is
Function Grade(x)
  Select Case x
    Case 1, 2, 3
      Grade = "low"
    Case 4 To 6
      Grade = "mid"
    Case "x"
      Grade = "letter"
    Case Is >= 10, Is < -5
      Grade = "far"
    Case Else
      Grade = "other"
  End Select
End Function
Check "Select Case", Grade(2) & " " & Grade(5) & " " & Grade(11) & " " & Grade(-9) & " " & Grade("x") & " " & Grade(8), _
  "low mid far far letter other"
Select Case "b"
  Case "a": s = 1
  Case "b": s = 2
End Select
Check "Select Case on one line", s, 2

' For with steps, the counter after the loop, and Exit For
s = ""
For i = 1 To 10 Step 3 : s = s & i : Next
Check "For Step", s, "14710"
Check "counter after For", i, 13
s = ""
For i = 5 To 1 Step -2 : s = s & i : Next
Check "For negative Step", s, "531"
n = 0
For i = 1 To 0 : n = n + 1 : Next
Check "For that never runs", n, 0
For i = 1 To 100
  If i = 7 Then Exit For
Next
Check "Exit For", i, 7
s = ""
For i = 1 To 3
  For j = 1 To 3
    If j = 2 Then Exit For
    s = s & i & j
  Next
Next
Check "Exit For leaves the inner loop", s, "112131"
s = ""
For i = 1 To 2
  For j = 1 To 2
    s = s & i & j & " "
Next j, i
Check "Next closing two loops", s, "11 12 21 22 "
n = 0
For i = 0.5 To 2 Step 0.5 : n = n + 1 : Next
Check "fractional For", n, 4
Dim limit : limit = 3 : n = 0
For i = 1 To limit : limit = 10 : n = n + 1 : Next
Check "For bounds are evaluated once", n, 3

' For Each over arrays and collections
s = ""
For Each i In Array("a", "b", "c") : s = s & i : Next
Check "For Each array", s, "abc"
Dim d : Set d = CreateObject("Scripting.Dictionary")
d.Add "k1", 1 : d.Add "k2", 2
s = ""
For Each i In d : s = s & i & "=" & d(i) & ";" : Next
Check "For Each Dictionary", s, "k1=1;k2=2;"

' Do loops in all forms
n = 0 : Do While n < 5 : n = n + 1 : Loop
Check "Do While", n, 5
n = 0 : Do Until n = 3 : n = n + 1 : Loop
Check "Do Until", n, 3
n = 10 : Do : n = n + 1 : Loop While n < 5
Check "Loop While runs once", n, 11
n = 0 : Do : n = n + 1 : Loop Until n >= 4
Check "Loop Until", n, 4
n = 0
Do
  n = n + 1
  If n = 6 Then Exit Do
Loop
Check "Exit Do", n, 6
n = 0 : While n < 3 : n = n + 1 : Wend
Check "While Wend", n, 3

' With blocks, nested
Class Pt
  Public X, Y, Inner
End Class
Dim p : Set p = New Pt
With p
  .X = 1
  .Y = .X + 1
  Set .Inner = New Pt
  With .Inner
    .X = 10
  End With
End With
Check "With", p.X & "," & p.Y & "," & p.Inner.X, "1,2,10"

' line continuation, comments and bracketed names
s = "a" & _
    "b" _
    & "c"   ' a comment
Rem another comment
Dim [my var]
[my var] = 5
Check "continuation", s, "abc"
Check "bracketed identifier", [my var], 5

' implicit variables without Option Explicit
undeclared = 42
Check "implicit variable", undeclared, 42

CheckErrors Array( _
  "For i = 1 To 2 : Next j, i", 1024, "If True Then", 1014, "Do : Loop Until", 1023, _
  "Exit For", 1039, "Exit Sub", 1039, "Select Case 1 : Case 1 : End", 1022, _
  "x = (1 + 2", 1006, "x = 1 +", 1023, "Dim a, a", 1041, "x = ""abc", 1033, _
  "x = 1 $ 2", 1032, "For x = 1 To 5 : y = 1", 1020, "While True : x = 1", 1018, _
  "Do : x = 1", 1019, "Sub S : x = 1", 1016, "Function F : x = 1", 1015, "Class C : Dim x", 1014, _
  "If 1 Then x = 1 : End Sub", 1024, "Select 1", 1021, "x = 5 : Loop", 1024, "Next", 1024, _
  "Call", 1010, "x = &HZZ", 1023, "x = &H", 1023)

Done
