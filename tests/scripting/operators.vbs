ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

' precedence and associativity
CheckEval Array( _
  "2^3^2", CDbl(64), "-3^2", CDbl(9), "2^-1", CDbl(0.5), "1 + 2 * 3", 7, "(1 + 2) * 3", 9, _
  "10 - 4 - 3", 3, "7 \ 2 * 2", 1, "4.6 \ 1.5", CLng(2), "7 Mod 3 * 2", 1, "10 Mod 4 + 1", 3, _
  "1 + 2 & 3 + 4", "37", "2 * 3 = 6", True, "Not 1 = 2", True, "1 < 2 = True", True, _
  "True Or False And False", True, "True Xor True Or True", False, "False Eqv False", True, _
  "True Imp False", False, "False Imp Null", True, "2 => 1", True, "1 =< 1", True, "1 >< 1", False)

' result subtypes and overflow promotion
CheckEval Array( _
  "32767 + 1", CLng(32768), "TypeName(32767)", "Integer", "TypeName(32768)", "Long", _
  "TypeName(2147483648)", "Double", "2147483647 + 1", CDbl(2147483648), _
  "CInt(100) * CInt(1000)", CLng(100000), "TypeName(CByte(200) + CByte(100))", "Integer", _
  "TypeName(CByte(2) + CByte(3))", "Byte", "7 / 2", 3.5, "TypeName(6 / 3)", "Double", _
  "TypeName(CSng(1.5) + 1)", "Single", "TypeName(CCur(1) + 1)", "Currency", _
  "TypeName(#1/1/2000# + 1)", "Date", "#1/2/2000# - #1/1/2000#", CDbl(1), _
  "True + True", -2, "Empty + 1", 1, "Empty & ""x""", "x", "-Empty", 0, _
  "&HFFFF", -1, "&HFFFF&", CLng(65535), "&H7FFF", 32767, "&H8000", CLng(32768), "&O17", 15, _
  "&HFFFFFFFF", CLng(-1), "1.5E3", CDbl(1500), ".5 + .5", CDbl(1))

' strings and numbers
CheckEval Array( _
  """3"" + 4", CDbl(7), """3"" + ""4""", "34", """3"" & 4", "34", """3"" * ""4""", CDbl(12), _
  """abc"" < ""abd""", True, """a"" < ""B""", False, "Empty = """"", True, _
  "Empty = 0", True, """10"" > ""9""", False, "10 > 9", True)

' Null propagation
CheckEval Array( _
  "Null + 1", Null, "Null & ""x""", "x", "Null & Null", Null, "Null = Null", Null, _
  "Null And False", False, "Null And True", Null, "Null Or True", True, "Null Or False", Null, _
  "Not Null", Null, "IsNull(Null * 2)", True, "Len(Null)", Null)

' bitwise operators on numbers
CheckEval Array( _
  "12 And 10", 8, "12 Or 3", 15, "12 Xor 10", 6, "Not 0", -1, "Not 5", -6, "Not CLng(5)", CLng(-6), _
  "CByte(6) And CByte(3)", CByte(2), "True And 1", 1, "5 Eqv 3", -7, "5 Imp 3", -5)

' A string compared with another value. Against a number written as a literal the string is
' read as a number (13 when it is not one); a Boolean meets it as "True" or "False", compared
' binary; any other number (a variable, a constant, an argument, a result, an arithmetic or
' unary expression, a conversion) is less than any string.
Dim sv, nv, n5, s5, bt : sv = "42" : nv = 42 : n5 = 5 : s5 = "5" : bt = True
Const FIVE_C = 5
Function GetFive() : GetFive = 5 : End Function
Function AbcByVal(ByVal n) : AbcByVal = ("abc" = n) : End Function
Function AbcByRef(ByRef n) : AbcByRef = ("abc" = n) : End Function
Function IsFiveByRef(ByRef s) : IsFiveByRef = (s = 5) : End Function
CheckEval Array( _
  """abc"" = 5", "error 13", """abc"" = 5.5", "error 13", """"" > 0", "error 13", _
  "5 > ""abc""", "error 13", """abc"" = &hff", "error 13", """abc"" = 1e2", "error 13", _
  """abc"" = #1/1/2000#", "error 13", "1 < ""a""", "error 13", _
  """42"" = 42", True, "42 = ""42.0""", True, """0"" < 30", True, """255"" = &hff", True, _
  """100"" = 1e2", True, "sv = 42", True, "IsFiveByRef(s5)", True, "s5 = 5", True, _
  """abc"" = True", False, """"" = True", False, """true"" <> True", True, """True"" > False", True, _
  "True = ""True""", True, """true"" = True", False, "bt = ""True""", True, """False"" = (1 = 2)", True, _
  """abc"" = n5", False, """abc"" > n5", True, "n5 < ""abc""", True, """5"" = n5", False, _
  """abc"" = FIVE_C", False, """abc"" = GetFive()", False, """abc"" = (5 + 0)", False, _
  """abc"" = -5", False, "-5 < ""abc""", True, """abc"" = CInt(5)", False, """5"" = CInt(5)", False, _
  """abc"" = CByte(5)", False, """abc"" = CCur(5)", False, """abc"" = CDate(""2000-01-01"")", False, _
  "AbcByVal(5)", False, "AbcByRef(n5)", False, _
  "nv = ""42""", False, "sv = nv", False, "nv < sv", True, "sv > nv", True, _
  "sv = Empty", False, """"" = Empty", True)

' the subtype of logical results
CheckEval Array( _
  "VarType(Empty And Empty)", 3, "VarType(CByte(1) And CByte(3))", 17, "VarType(CByte(1) Or CByte(2))", 17, _
  "VarType(CByte(1) Xor CByte(3))", 17, "VarType(Not CByte(1))", 17, "CByte(170) Imp Null", CByte(85), _
  "IsNull(True Imp Null)", True, "False Imp Null", True, "IsNull(Null Imp False)", True, "Null Imp True", True)

' hexadecimal and octal literals
CheckEval Array( _
  "VarType(&h10&)", 3, "VarType(&H8000)", 3, "&HFFFF", -1, "VarType(&HFFFF)", 2, "&H7FFF", 32767, _
  "&o777", 511, "&H80000000", CLng(-2147483648))

' integer division and Mod round their operands first (banker's rounding)
CheckEval Array("5.5 \ 2", CLng(3), "6.5 Mod 4", CLng(2), "-7 \ 2", -3, "-7 Mod 3", -1, "2.5 \ 1", CLng(2))

CheckErrors Array( _
  "x = 1 / 0", 11, "x = 1 \ 0", 11, "x = 1 Mod 0", 11, "x = 0 / 0", 6, "x = ""a"" + 1", 13, _
  "x = CInt(40000)", 6, "x = Null + Not ""x""", 13, "x = 10 ^ 400", 6, "x = (-8) ^ 0.5", 5, _
  "x = CLng(""2147483648"")", 6, "x = ""a"" * 2", 13)

Done
