ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim log

Class Counter
  Private m_count
  Public Name
  Private Sub Class_Initialize() : m_count = 0 : log = log & "init;" : End Sub
  Private Sub Class_Terminate() : log = log & "term " & Name & ";" : End Sub
  Public Property Get Count() : Count = m_count : End Property
  Public Property Let Count(v)
    If v < 0 Then Err.Raise 5
    m_count = v
  End Property
  Public Sub Bump() : m_count = m_count + 1 : End Sub
  Public Function Twice() : Twice = m_count * 2 : End Function
  Public Function Self() : Set Self = Me : End Function
  Private Function Hidden() : Hidden = 1 : End Function
  Public Function CallsHidden() : CallsHidden = Hidden() + Me.Count : End Function
End Class

log = ""
Dim c : Set c = New Counter
Check "Class_Initialize", log, "init;"
c.Name = "c1"
c.Bump : c.Bump
Check "method and Property Get", c.Count, 2
c.Count = 10
Check "Property Let", c.Twice(), 20
Check "Me", c.Self() Is c, True
Check "private member through Me", c.CallsHidden(), 11
Check "TypeName of an instance", TypeName(c), "Counter"
Check "IsObject", IsObject(c), True

' Class_Terminate runs when the last reference goes
Dim c2 : Set c2 = c
log = ""
Set c = Nothing
Check "still referenced", log, ""
Set c2 = Nothing
Check "Class_Terminate on last release", log, "term c1;"
Sub UseLocal()
  Dim t : Set t = New Counter
  t.Name = "local"
End Sub
log = ""
UseLocal
Check "local instance ends with its procedure", log, "init;term local;"

' Property Set, default member, object fields
Class Holder
  Private m_item
  Public Default Property Get Item() : Set Item = m_item : End Property
  Public Property Set Item(o) : Set m_item = o : End Property
End Class
Class Named
  Public Default Property Get Text() : Text = "named text" : End Property
End Class
Dim h : Set h = New Holder
Set h.Item = New Named
Check "Property Set", TypeName(h.Item), "Named"
Dim plain : plain = New Named
Check "Let of an object takes its default value", plain, "named text"
Check "default member in concatenation", "[" & New Named & "]", "[named text]"
Dim box : Set box = New Counter
box.Name = New Named
Check "Let of an object into a property", box.Name, "named text"

' Nothing and Is
Dim n : Set n = Nothing
Check "Is Nothing", n Is Nothing, True
Check "Is compares references", (New Named) Is (New Named), False

' arrays as fields
Class WithArray
  Public Items(2)
  Public List()
  Sub Fill() : Items(0) = "a" : ReDim List(1) : List(1) = "b" : End Sub
End Class
Dim wa : Set wa = New WithArray
wa.Fill
wa.Items(1) = "x"
Check "array field", wa.Items(0) & wa.Items(1) & wa.List(1), "axb"

CheckErrors Array( _
  "Set x = New Counter : x.Hidden", 438, "Set x = New Counter : x.Count = -1", 5, _
  "Set x = New Counter : x.NoSuch = 1", 438, "Set x = New Counter : y = x", 438, _
  "Set x = New Counter : x.Bump 1", 450, "x = Nothing Is 1", 424, _
  "Class Twice : Dim a : Dim a : End Class", 1041, "Class Bad : Sub Class_Initialize(x) : End Sub : End Class", 1053, _
  "Property Get Outside : End Property", 1048, _
  "Class HasP : Public p : End Class : Set x = New HasP : x.p = 1 : y = x.p(0)", 438, _
  "Option Explicit : Dim x : Set x = New NoSuchClass", 500, "Set x = New NoSuchClass", 506)

' New RegExp is the built-in object even when a script has a class of that name
ExecuteGlobal "Class RegExp : Public Pattern : End Class"
Dim re : Set re = New RegExp
re.Pattern = "b+"
Check "New RegExp stays built-in", re.Replace("abbbc", "-"), "a-c"
Check "RegExp.Replace with True", re.Replace("abc", True), "a-1c"

Done
