ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim re, ms, m, s
Set re = New RegExp
re.Pattern = "(\w+)@(\w+)\.com"
Check "Test", re.Test("mail bob@example.com now"), True
Check "Test without match", re.Test("nothing here"), False

' Execute: first match only unless Global
Set ms = re.Execute("a@b.com c@d.com")
Check "Count without Global", ms.Count, CLng(1)
re.Global = True
Set ms = re.Execute("a@b.com c@d.com")
Check "Count with Global", ms.Count, CLng(2)
Set m = ms(1)
Check "Match.Value", m.Value, "c@d.com"
Check "Match default member", "" & ms.Item(0), "a@b.com"
Check "FirstIndex", m.FirstIndex, CLng(8)
Check "Length", m.Length, CLng(7)
Check "SubMatches", m.SubMatches(0) & "/" & m.SubMatches.Item(1) & "/" & m.SubMatches.Count, "c/d/2"
s = ""
For Each m In ms : s = s & m.SubMatches(1) & ";" : Next
Check "For Each over matches", s, "b;d;"

' Replace with $n, $&, $$ and without Global
re.Pattern = "(\d+)-(\d+)"
Check "Replace groups", re.Replace("1-2 and 30-40", "$2:$1"), "2:1 and 40:30"
Check "Replace whole match", re.Replace("5-6", "[$&] $$"), "[5-6] $"
re.Global = False
Check "Replace first only", re.Replace("1-2 3-4", "x"), "x 3-4"

' IgnoreCase and Multiline
re.Pattern = "^abc$"
re.IgnoreCase = True
Check "IgnoreCase", re.Test("ABC"), True
Check "no Multiline: $ only at the very end", re.Test("abc" & vbLf & "x"), False
re.Multiline = True
Check "Multiline", re.Test("x" & vbLf & "abc" & vbLf & "y"), True
' Multiline ^ and $ at every line terminator: CR, LF, CR LF, U+2028, U+2029
Dim ends, e
re.Global = True
For Each e In Array(vbCr, vbLf, vbCrLf, ChrW(&H2028), ChrW(&H2029))
  re.Pattern = "^\w+$"
  Set ms = re.Execute("one" & e & "two" & e & "three")
  Check "Multiline lines split by " & AscW(e) & "/" & Len(e), ms.Count & ":" & ms(0) & "," & ms(1) & "," & ms(2), "3:one,two,three"
  re.Pattern = "o$"
  Check "Multiline $ before " & AscW(e), re.Replace("two" & e & "zoo", "0"), "tw0" & e & "zo0"
  re.Pattern = "^z"
  Check "Multiline ^ after " & AscW(e), re.Replace("two" & e & "zoo", "Z"), "two" & e & "Zoo"
Next
re.Pattern = "^$"
Check "Multiline: an empty line between CR LF pairs", re.Execute("a" & vbCrLf & vbCrLf & "b").Count, CLng(1)
re.Pattern = "\^a\$|[$^]"
Check "Multiline: escaped and bracketed ^ and $ stay literal", re.Replace("^a$ x$^", "-"), "- x--"
re.Global = False
re.Multiline = False
re.Pattern = "a.c"
Check "dot does not match a line end", re.Test("a" & vbLf & "c"), False
re.Pattern = "caf\u00e9"
Check "\u escape", re.Test("café"), True
re.Pattern = "x$"
Check "$ before a final line end does not match", re.Test("x" & vbLf), False

' optional group that did not take part is Empty
re.Pattern = "(a)|(b)"
re.Global = False
Check "unmatched group", IsEmpty(re.Execute("b")(0).SubMatches(0)), True

CheckErrors Array( _
  "Set r = New RegExp : r.Pattern = ""[a-"" : x = r.Test(""a"")", 5019, _
  "Set r = New RegExp : r.Pattern = ""(a"" : x = r.Test(""a"")", 5020, _
  "Set r = New RegExp : r.Pattern = ""*a"" : x = r.Test(""a"")", 5018, _
  "Set r = New RegExp : r.Pattern = ""[z-a]"" : x = r.Test(""a"")", 5021, _
  "Set r = CreateObject(""VBScript.RegExp"") : x = r.Test(""a"")", 0)

Done
