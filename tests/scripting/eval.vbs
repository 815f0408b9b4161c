ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim g : g = 5

' Eval sees the caller's locals; "=" in Eval compares
Function Local()
  Dim x : x = 7
  Local = Eval("x * g")
End Function
Check "Eval in a procedure", Local(), 35
Check "Eval compares", Eval("g = 5"), True

' Execute runs statements in the caller's scope; ExecuteGlobal at script level
Function ViaExecute()
  Dim y : y = 1
  Execute "y = y + 41"
  ViaExecute = y
End Function
Check "Execute changes a local", ViaExecute(), 42
Execute "g = g * 2"
Check "Execute at script level", g, 10
ExecuteGlobal "Function Added(n) : Added = n + 100 : End Function"
Check "ExecuteGlobal defines a function", Added(1), 101
ExecuteGlobal "Class Late : Public V : End Class"
Dim l : Set l = New Late : l.V = "late"
Check "ExecuteGlobal defines a class", l.V, "late"
Sub DefineFromProc() : ExecuteGlobal "Dim fromProc : fromProc = ""yes""" : End Sub
DefineFromProc
Check "ExecuteGlobal from a procedure", fromProc, "yes"

' Eval inside a class method sees fields
Class Calc
  Private factor
  Sub Class_Initialize() : factor = 3 : End Sub
  Function Apply(v) : Apply = Eval("v * factor") : End Function
End Class
Dim c : Set c = New Calc
Check "Eval in a method", c.Apply(4), 12

CheckErrors Array("x = Eval(""1 +"")", 1002, "Execute ""If"" ", 1023, "x = Eval(""Nope(1)"")", 13)

Done
