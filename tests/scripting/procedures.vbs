ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Sub Inc(x) : x = x + 1 : End Sub
Sub IncVal(ByVal x) : x = x + 1 : End Sub
Sub IncBoth(ByRef a, ByVal b) : a = a + 1 : b = b + 1 : End Sub
Function Twice(x) : Twice = x * 2 : End Function

Dim v, w, arr(2)
v = 1 : Inc v : Check "ByRef is the default", v, 2
v = 1 : IncVal v : Check "ByVal", v, 1
v = 1 : Inc (v) : Check "extra parentheses pass by value", v, 1
v = 1 : Call Inc(v) : Check "Call passes by reference", v, 2
v = 1 : Call Inc((v)) : Check "Call with parenthesised argument", v, 1
v = 1 : w = 1 : IncBoth v, w : Check "ByRef and ByVal together", v & w, "21"
arr(1) = 5 : Inc arr(1) : Check "array element by reference", arr(1), 6
v = 3 : Inc v + 0 : Check "expression argument", v, 3
Check "function result", Twice(21), 42

' a ByRef parameter passed on stays a reference
Sub Outer(x) : Inc x : End Sub
v = 10 : Outer v : Check "reference passed on", v, 11

' object properties are passed by value
Class Box : Public Value : End Class
Dim b : Set b = New Box : b.Value = 1
Inc b.Value
Check "property argument is a copy", b.Value, 1

' recursion and the function name as result variable
Function Fact(n)
  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)
End Function
Check "recursion", Fact(10), CLng(3628800)
Function Acc(n)
  Acc = 0
  Dim k
  For k = 1 To n : Acc = Acc + k : Next
End Function
Check "result variable read inside", Acc(4), 10
Function Early(n)
  Early = "start"
  If n > 0 Then Exit Function
  Early = "end"
End Function
Check "Exit Function", Early(1) & Early(0), "startend"
Function NoResult() : End Function
Check "function without assignment", IsEmpty(NoResult()), True

' procedures defined after use, arrays returned, local arrays
Check "later definition", Later(), "later"
Function Later() : Later = "later" : End Function
Function MakeArr() : MakeArr = Array(1, 2, 3) : End Function
Check "returned array", UBound(MakeArr()), CLng(2)
Check "index into a call", MakeArr()(1), 2

' local scope: locals shadow globals, Dim inside procedures
Dim g : g = "global"
Sub Shadow() : Dim g : g = "local" : End Sub
Shadow : Check "local shadows global", g, "global"
Sub SetGlobal() : g = "changed" : End Sub
SetGlobal : Check "procedure assigns a global", g, "changed"

' GetRef
Function Add1(x) : Add1 = x + 1 : End Function
Dim f : Set f = GetRef("Add1")
Check "GetRef call", f(4), 5

'' a parenthesised argument is a copy: neither the variable nor its elements change
Sub Change(a) : a(0) = "changed" : End Sub
Sub ChangeScalar(a) : a = "changed" : End Sub
Dim arrc : arrc = Array("kept")
Change (arrc)
Check "S (array) passes a copy", arrc(0), "kept"
Change arrc
Check "S array passes the array", arrc(0), "changed"
v = "kept" : ChangeScalar (v)
Check "S (x) passes a copy", v, "kept"

' GetRef of a Sub, called with Call
Dim gsRan : gsRan = False
Sub GS() : gsRan = True : End Sub
Dim gsr : Set gsr = GetRef("GS")
Call gsr()
Check "GetRef of a Sub runs with Call", gsRan, True
Check "GetRef needs a name", ErrorOf("Set y = GetRef(123)"), CLng(13)

' Sub called with parentheses and several arguments is a syntax error
CheckErrors Array( _
  "Inc(1, 2)", 1044, "Twice 1, 2", 450, "x = Twice()", 450, "NoSuchSub 1", 13, "x = NoSuchFunc(1)", 13, _
  "x = GetRef(""nothere"")", 5, "Call NoSuchSub()", 13)

Done
