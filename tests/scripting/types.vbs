ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

' VarType and TypeName of every subtype
Dim o, arr(2)
Set o = CreateObject("Scripting.Dictionary")
CheckEval Array( _
  "VarType(Empty)", 0, "VarType(Null)", 1, "VarType(1)", 2, "VarType(100000)", 3, "VarType(CSng(1))", 4, _
  "VarType(1.5)", 5, "VarType(CCur(1))", 6, "VarType(Now)", 7, "VarType(""s"")", 8, "VarType(True)", 11, _
  "VarType(CByte(1))", 17, "VarType(Array(1))", 8204, "TypeName(Array())", "Variant()", _
  "TypeName(Nothing)", "Nothing", "TypeName(Empty)", "Empty", "TypeName(Null)", "Null", _
  "TypeName(CCur(2))", "Currency", "TypeName(#1/1/2000#)", "Date", "TypeName(True)", "Boolean")
Check "VarType(object)", VarType(o), 9
Check "TypeName(object)", TypeName(o), "Dictionary"
Check "VarType(fixed array)", VarType(arr), 8204
Check "vbArray + vbVariant", vbArray + vbVariant, 8204

' conversions: banker's rounding in CInt/CLng/CByte, Round
CheckEval Array( _
  "CInt(2.5)", 2, "CInt(3.5)", 4, "CInt(-2.5)", -2, "CLng(1.5)", CLng(2), "CLng(0.5)", CLng(0), _
  "CByte(254.5)", CByte(254), "Round(2.5)", CDbl(2), "Round(3.5)", CDbl(4), "Round(1.2345, 2)", 1.23, _
  "Round(7)", 7, "Int(-2.5)", CDbl(-3), "Fix(-2.5)", CDbl(-2), "Int(7)", 7, "CInt(""12"")", 12, _
  "CDbl(""1.5e2"")", CDbl(150), "CLng(""&H10"")", CLng(16), "CBool(""true"")", True, "CBool(0)", False, _
  "CBool(-3)", True, "CStr(True)", "True", "CStr(1.5)", "1.5", "CStr(0.1 + 0.2)", "0.3", _
  "CStr(1/3)", "0.333333333333333", "CStr(1E+20)", "1E+20", "CStr(123456789012345)", "123456789012345", _
  "CStr(CSng(1)/3)", "0.3333333", "CStr(CCur(1.23456))", "1.2346", "CStr(-0.5)", "-0.5", _
  "CDate(""2020-03-04"") = #3/4/2020#", True, "CStr(#3/4/2020#)", "3/4/2020", _
  "CStr(#3/4/2020 13:05:09#)", "3/4/2020 1:05:09 PM", "CStr(TimeSerial(9, 0, 0))", "9:00:00 AM", _
  "CStr(CDate(36526))", "1/1/2000", "CDbl(#1/1/2000#)", CDbl(36526))

' inspection functions
CheckEval Array( _
  "IsNumeric(""12.5"")", True, "IsNumeric(""12a"")", False, "IsNumeric(Empty)", True, "IsNumeric("" 7 "")", True, _
  "IsNumeric(Null)", False, "IsDate(""2020-01-31"")", True, "IsDate(""2020-02-31"")", False, _
  "IsDate(#1/1/2000#)", True, "IsEmpty(Empty)", True, "IsEmpty("""")", False, "IsNull(Null)", True, _
  "IsArray(Array())", True, "IsArray(""a"")", False, "IsObject(Nothing)", True, "IsObject(1)", False)

CheckEval Array( _
  "CBool(""#TRUE#"")", True, "CBool(""#FALSE#"")", False, "CBool(""true"")", True, "CByte(True)", CByte(255), _
  "CByte(False)", CByte(0), "CSng(0.1) = 0.1", True, "CDbl(CSng(0.5)) = 0.5", True, "CInt(""TRUE"")", "error 13", _
  "CLng(""false"")", "error 13", """True"" + 1", "error 13", "VarType(Round(True))", 11)

CheckErrors Array( _
  "Call CInt(1)", 458, "Call CLng(1)", 458, "CStr 1", 458, "Call CDbl(1)", 458, "Call CBool(1)", 458, _
  "Call CByte(1)", 458, "Call CSng(1)", 458, "Call CDate(1)", 458, "Call CCur(1)", 458, "Call Len(""a"")", 0)

CheckErrors Array( _
  "x = CInt(""abc"")", 13, "x = CLng(Null)", 94, "x = CByte(256)", 6, "x = CByte(-1)", 6, _
  "x = CDate(""not a date"")", 13, "x = CBool(""maybe"")", 13, "x = CStr(Null)", 94, "x = CDbl("""")", 13)

Done
