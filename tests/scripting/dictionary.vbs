ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim d, k, s, o
Set d = CreateObject("Scripting.Dictionary")
d.Add "b", 2
d.Add "a", 1
d("c") = 3
Check "Count", d.Count, CLng(3)
Check "Item", d.Item("a") + d("b"), 3
Check "Exists", d.Exists("c") & d.Exists("C"), "TrueFalse"
Check "Keys keep insertion order", d.Keys, Array("b", "a", "c")
Check "Items", d.Items, Array(2, 1, 3)
d("a") = 10
Check "assigning replaces", d("a"), 10
Check "reading a missing key adds it", IsEmpty(d("new")) & d.Count, "True4"
d.Remove "new"
d.Key("b") = "bb"
Check "Key renames", Join(d.Keys, ","), "bb,a,c"
s = ""
For Each k In d : s = s & k : Next
Check "For Each gives keys", s, "bbac"

' keys of other types: numbers compare by value, objects by identity
d.RemoveAll
Check "RemoveAll", d.Count, CLng(0)
d.Add 1, "one"
d.Add "1", "string one"
Check "number and string keys differ", d(1) & "|" & d("1"), "one|string one"
Check "Integer and Long keys are the same", d(CLng(1)), "one"
Set o = New RegExp
d.Add o, "object"
Check "object key", d(o), "object"

' text comparison mode
Dim t : Set t = CreateObject("Scripting.Dictionary")
t.CompareMode = vbTextCompare
t.Add "Key", 1
Check "text mode", t.Exists("KEY"), True

' many entries and removals keep order and lookups right
Dim big, i, ok
Set big = CreateObject("Scripting.Dictionary")
For i = 1 To 2000 : big.Add "k" & i, i : Next
For i = 1 To 2000 Step 2 : big.Remove "k" & i : Next
ok = (big.Count = 1000) And (big("k2000") = 2000) And Not big.Exists("k1")
Check "removals", ok, True
Check "order after removals", big.Keys()(0) & " " & big.Keys()(999), "k2 k2000"

' numeric keys: one key whatever the numeric subtype; strides that are powers of two, negative
' numbers, fractions and removals with re-insertion all find their entries
Dim nd, miss
Set nd = CreateObject("Scripting.Dictionary")
nd.Add 1, "one"
Check "Long key finds Integer key", nd(CLng(1)), "one"
Check "Double key finds Integer key", nd(1.0), "one"
Check "string key differs from number", nd.Exists("1"), False
nd.Add -0.5, "half" : nd.Add 1E+300, "huge"
Check "fraction key", nd(-0.5), "half"
Check "huge key", nd(1E+300), "huge"
Set nd = CreateObject("Scripting.Dictionary")
For i = 0 To 20000 : nd.Add i * 4096, i : Next
For i = 0 To 20000 Step 3 : nd.Remove i * 4096 : Next
For i = 0 To 20000 Step 6 : nd.Add i * 4096, -i : Next
miss = 0
For i = 0 To 20000
  If i Mod 6 = 0 Then
    If nd(i * 4096) <> -i Then miss = miss + 1
  ElseIf i Mod 3 = 0 Then
    If nd.Exists(i * 4096) Then miss = miss + 1
  ElseIf nd(i * 4096) <> i Then
    miss = miss + 1
  End If
  If nd.Exists(-i - 1) Then miss = miss + 1
Next
Check "power-of-two strides with removals", miss, 0
nd.Key(0) = "zero"
Check "renamed key", nd("zero") & "|" & nd.Exists(0), "0|False"
t.Add "STRASSE", 2
Check "text mode compares case-insensitively", t("strasse") & t.Count, "22"

CheckErrors Array( _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Add ""a"", 1 : x.Add ""a"", 2", 457, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Remove ""zz""", 32811, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Add ""a"", 1 : x.CompareMode = 1", 5, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Add Array(1), 1", 13, _
  "Set x = CreateObject(""Scripting.Dictionary"") : x.Add ""a"", 1 : x.Key(""a"") = ""a""", 457)

Done
