ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll
' Constructs that old scripts use and that must compile and run as written.

Dim x, y, r, lf
lf = vbLf

' Dim in a class body declares a public field, with or without bounds
Class WithDims
  Dim b(2)
  Dim c()
  Dim v, w
  Dim plain
  Sub Fill() : v = 5 : b(1) = 3 : ReDim c(1) : c(1) = "z" : End Sub
End Class
Dim wd : Set wd = New WithDims
wd.Fill
Check "class Dim field set in a method", wd.v, 5
Check "class Dim array field", wd.b(1), 3
Check "class Dim array bound", UBound(wd.b), CLng(2)
Check "class Dim dynamic array", wd.c(1), "z"
wd.w = "out" : Check "class Dim field from outside", wd.w, "out"
CheckErrors Array( _
  "Class CD1" & lf & "Dim b(2)" & lf & "End Class", 0, _
  "Class CD2" & lf & "Dim b()" & lf & "End Class", 0, _
  "Class CD3" & lf & "Dim p" & lf & "Dim q" & lf & "End Class", 0, _
  "Class CD4" & lf & "Dim p" & lf & "Dim p" & lf & "End Class", 1041, _
  "Option Explicit" & lf & "Class CD5" & lf & "Dim f" & lf & "Sub S : f = 1 : End Sub" & lf & "End Class" & lf & "Dim o5 : Set o5 = New CD5 : o5.S", 0, _
  "Class CD6" & lf & "Dim m(1), n" & lf & "End Class" & lf & "Dim o6 : Set o6 = New CD6 : o6.n = 2 : o6.m(1) = 3", 0)

' lexical corners
x = "x" &hi
Check "&h not followed by hex digits is & then a name", x, "x"
x =_
  5
Check "continuation right after =", x, 5

Class Chain
  Public n
  Function R() : n = n + 1 : Set R = Me : End Function
End Class
Dim ch : Set ch = New Chain : ch.n = 0
ch.R() _
  .R()
Check "chained call across a continuation", ch.n, 2
Set r = ch.R() _
  .R() _
  .R()
Check "chained expression across continuations", r.n, 5

' single-line If with an empty part, and block ends right after a statement
Function ok(v) : ok = v : End Function
CheckErrors Array( _
  "If True Then :", 0, _
  "If False Then : x = 9", 0, _
  "If True Then x = 1 Else:", 0, _
  "If False Then x = 1 Else: x = 2 : y = 3", 0, _
  "If x Then" & lf & "x = 2" & lf & "Else x = 3 End If", 0, _
  "Sub SameLine1() x = 1 End Sub", 0, _
  "Sub SameLine2()" & lf & "Call ok(1)End Sub", 0, _
  "Class SameLine3" & lf & "Public x End Class", 0, _
  "Function SameLine4() SameLine4 = 4 End Function", 0, _
  "With ch : .n = 1 End With", 0)
x = 0
If False Then : x = 9
Check "If with an empty Then part does not open a block", x, 0
If True Then x = 1 Else:
Check "If with an empty Else part", x, 1
If x = 1 Then
  x = 2
Else x = 3 End If
Check "End If after a statement on the Else line", x, 2
Sub SameLine() x = 7 End Sub
SameLine
Check "End Sub after a statement on the header line", x, 7

' a procedure defined twice: the later definition wins
CheckErrors Array("Sub Twice1 : x = 1 : End Sub" & lf & "Sub Twice1 : x = 2 : End Sub" & lf & "Twice1", 0)
Check "later definition wins", x, 2
Function Again() : Again = 1 : End Function
Function Again() : Again = 2 : End Function
Check "later Function definition wins", Again(), 2

' keywords as names
Class Props
  Private mp
  Public Property Get Property() : Property = mp : End Property
  Public Property Let Property(v) : mp = v : End Property
  Public [end], [true]
  Public [rem]
End Class
Dim pr : Set pr = New Props
pr.Property = 4
Check "a property named Property", pr.Property, 4
pr.end = "e" : pr.true = "t" : pr.rem = "r"
Check "keywords after a dot are member names", pr.end & pr.true & pr.rem, "etr"
CheckErrors Array( _
  "Dim default : default = 3", 0, _
  "Dim property : property = 4 : x = property", 0, _
  "Property = 5", 0, _
  "Dim Property : Property = True : For Property = 1 To 2 : Next", 0, _
  "For Each Property In Array(1) : Next", 0, "Property = Property + 1", 0, _
  "Sub UsesProperty(Property) : x = Property : End Sub" & lf & "UsesProperty 6", 0)
Check "Property as a variable", x, 6

'' a number ends at its first character that cannot continue it
Dim j, acc : acc = ""
For j=2To 4 : acc = acc & j : Next
Check "For j=2To 4", acc, "234"
If 1Then acc = "then"
Check "If 1Then", acc, "then"
Check "x*2Mod 3", Eval("7*2Mod 3"), 2
CheckErrors Array( _
  "For j=1To 3Step 2 : Next", 0, "If 1Then x = 1 Else x = 2", 0, "x = 1Or 2", 0, _
  "x = 1e", 1031)
CheckEval Array("1Or 2", 3, "6Xor 3", 5, "3And 1", 1, "2.5E1Mod 7", CLng(4), "1e2+1", CDbl(101))

' Me outside classes is the script itself: its variables and procedures are its members
Dim meSeen : meSeen = "global"
Function Twice(v) : Twice = v * 2 : End Function
Dim script1 : Set script1 = Me
Check "Me outside a class is an object", IsObject(Me), True
Check "Me Is Me", Me Is script1, True
Check "a variable through Me", Me.meSeen, "global"
Check "a procedure through Me", Me.Twice(4), 8
Me.meSeen = "changed"
Check "assigning through Me", meSeen, "changed"
Sub MeInSub() : Set meSeen = Me : End Sub
MeInSub
Check "Me in a procedure outside classes", meSeen Is script1, True
Class MeInClass : Function Who() : Set Who = Me : End Function : End Class
Dim mic : Set mic = New MeInClass
Check "Me inside a class is the instance", TypeName(mic.Who()), "MeInClass"
Check "Me inside a class is not the script", mic.Who() Is script1, False
CheckErrors Array("Call ok(Me Is script1)", 0, "Me.NoSuchName 1", 438)

' calls through parentheses
Class T
  Function M() : M = "m" : x = "M ran" : End Function
End Class
Sub S(a) : x = "S got " & a : End Sub
Function F(a) : F = a * 2 : End Function
Call (New T).M()
Check "Call (New T).M()", x, "M ran"
Call (S) (1)
Check "Call (S) (1)", x, "S got 1"
y = (F)(21)
Check "(F)(1)", y, 42

' hoisted declarations
Function ConstInDeadBlock()
  If False Then
    Const hidden = 12
  End If
  ConstInDeadBlock = hidden
End Function
Check "Const in a block that never runs", ConstInDeadBlock(), 12
Function LateDim()
  lateLocal = 3
  Dim lateLocal
  LateDim = lateLocal
End Function
Dim lateLocal : lateLocal = "global"
Check "Dim after first use is local: value", LateDim(), 3
Check "Dim after first use is local: global untouched", lateLocal, "global"
Check "script-level Const used above it", earlyConst, 99
Const earlyConst = 99
CheckErrors Array( _
  "Option Explicit" & lf & "Sub UsesLate : lateX = 1 : Dim lateX : End Sub" & lf & "UsesLate", 0, _
  "Option Explicit" & lf & "ReDim u(3) : u(3) = 1", 0, _
  "Option Explicit" & lf & "Sub RD : ReDim u2(2) : u2(2) = 1 : End Sub" & lf & "RD", 0, _
  "Option Explicit" & lf & "Sub NoDecl : nd = 1 : End Sub" & lf & "NoDecl", 500)

' Execute inside a procedure
Function ExecDim()
  Execute "Dim lb : lb = 20"
  ExecDim = lb
End Function
Check "Execute Dim inside a procedure", ExecDim(), 20
Function ExecRedim()
  Dim ex : ex = 1
  Execute "Dim ex"
  ExecRedim = ex
End Function
Check "Execute Dim over an existing local", ExecRedim(), 1

' Property Let receives an object as it is
Class E : Public Default Function Name() : Name = "E default" : End Function : End Class
Class PL
  Public got
  Public Property Let v(o) : got = IsObject(o) : End Property
End Class
Dim pl : Set pl = New PL
pl.v = New E
Check "Property Let gets the object", pl.got, True

Done
