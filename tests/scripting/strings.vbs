ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

CheckEval Array( _
  "Len(""hello"")", CLng(5), "Len(12345)", CLng(5), "Left(""hello"", 2)", "he", "Right(""hello"", 3)", "llo", _
  "Left(""hi"", 10)", "hi", "Mid(""hello"", 2, 3)", "ell", "Mid(""hello"", 4)", "lo", "Mid(""hello"", 9)", "", _
  "InStr(""hello"", ""l"")", CLng(3), "InStr(4, ""hello"", ""l"")", CLng(4), "InStr(""hello"", ""z"")", CLng(0), _
  "InStr(1, ""HeLLo"", ""ll"", 1)", CLng(3), "InStr(""abc"", """")", CLng(1), "InStr(""a"", Null)", Null, _
  "InStrRev(""hello"", ""l"")", CLng(4), "InStrRev(""hello"", ""l"", 3)", CLng(3), "InStrRev(""abc"", ""x"")", CLng(0), _
  "Replace(""aaa"", ""a"", ""b"")", "bbb", "Replace(""abcabc"", ""b"", ""X"", 1, 1)", "aXcabc", _
  "Replace(""abcabc"", ""B"", ""X"", 1, -1, 1)", "aXcaXc", "Replace(""abcabc"", ""b"", ""X"", 3)", "caXc", _
  "Replace(""abc"", """", ""X"")", "abc", "LCase(""AbC"")", "abc", "UCase(""äbc"")", "ÄBC", _
  "Trim(""  a b  "")", "a b", "LTrim(""  a "")", "a ", "RTrim("" a  "")", " a", "Trim(vbTab & ""a"")", vbTab & "a", _
  "Space(3)", "   ", "String(3, ""xy"")", "xxx", "String(2, 65)", "AA", "StrReverse(""abc"")", "cba", _
  "StrComp(""a"", ""b"")", -1, "StrComp(""B"", ""b"", 1)", 0, "StrComp(""b"", ""a"")", 1, "StrComp(Null, ""a"")", Null, _
  "Asc(""A"")", 65, "Asc(""€"")", 128, "AscW(""€"")", 8364, "Chr(65)", "A", "Chr(128)", "€", "ChrW(8364)", "€", _
  "Hex(255)", "FF", "Hex(-1)", "FFFF", "Hex(CLng(-1))", "FFFFFFFF", "Hex(65536)", "10000", "Oct(8)", "10", _
  """a"" & 1 & True", "a1True", "UCase(Null)", Null, "Len("""")", CLng(0), _
  "Escape(""a b&c"")", "a%20b%26c", "Unescape(""a%20b%u20AC"")", "a b€")

' "İ" (U+0130) lowers to "i", one character for one, in LCase and in text comparisons
CheckEval Array( _
  "LCase(ChrW(&H130))", "i", "LCase(ChrW(&H130) & ""X"")", "ix", _
  "Replace(ChrW(&H130) & ""stanbul istanbul"", ""istanbul"", ""X"", 1, -1, vbTextCompare)", "X X", _
  "Replace(""ISTANBUL"", ChrW(&H130) & ""stanbul"", ""X"", 1, -1, vbTextCompare)", "X", _
  "InStr(1, ""ab"" & ChrW(&H130), ""i"", vbTextCompare)", CLng(3), _
  "InStrRev(ChrW(&H130) & ""x"", ""i"", -1, vbTextCompare)", CLng(1), _
  "StrComp(ChrW(&H130), ""i"", vbTextCompare)", 0, "InStr(ChrW(&H130), ""i"")", CLng(0))

' the Mid statement overwrites in place and keeps the length
Dim m : m = "abcdef"
Mid(m, 2, 2) = "XYZ"
Check "Mid statement with length", m, "aXYdef"
Mid(m, 5) = "123456"
Check "Mid statement to the end", m, "aXYd12"

CheckErrors Array( _
  "y = ""ab"" : Mid(y, 3) = ""c""", 5, "x = Left(""a"", -1)", 5, "x = Mid(""a"", 0, 1)", 5, "x = Mid(""a"", 1, -1)", 5, "x = Space(-1)", 5, _
  "x = Asc("""")", 5, "x = Chr(256)", 5, "x = InStr(0, ""a"", ""a"")", 5, "x = String(-1, ""a"")", 5, _
  "x = Replace(""a"", ""a"", ""b"", 0)", 5, "x = Len()", 450, "x = Left(""a"")", 450)

Done
