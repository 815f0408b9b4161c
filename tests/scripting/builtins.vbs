ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

' math
CheckEval Array( _
  "Abs(-3)", 3, "Abs(-2.5)", 2.5, "Abs(CInt(-32768))", CLng(32768), "Sgn(-4)", -1, "Sgn(0)", 0, "Sgn(0.1)", 1, _
  "Sqr(16)", CDbl(4), "Exp(0)", CDbl(1), "Log(Exp(2))", CDbl(2), "Round(Sin(0), 5)", CDbl(0), "Cos(0)", CDbl(1), _
  "Round(Tan(0.5), 4)", 0.5463, "Round(Atn(1) * 4, 6)", 3.141593, "Int(5.9)", CDbl(5), "Fix(5.9)", CDbl(5), _
  "RGB(1, 2, 3)", CLng(197121), "RGB(255, 255, 300)", CLng(16777215), "ScriptEngine", "VBScript", _
  "ScriptEngineMajorVersion", CLng(5), "ScriptEngineMinorVersion", CLng(8))

' Rnd is repeatable after Rnd with a negative argument and stays in [0, 1)
Dim r1, r2, k, ok
r1 = Rnd(-7) : r1 = Rnd : r2 = Rnd(-7) : r2 = Rnd
Check "Rnd sequence repeats", r1 = r2, True
ok = True
Randomize 42
For k = 1 To 1000
  r1 = Rnd
  If r1 < 0 Or r1 >= 1 Then ok = False
Next
Check "Rnd range", ok, True
Check "Rnd(0) repeats the last number", Rnd(0) = r1, True

' dates
Dim d : d = DateSerial(2024, 2, 29) + TimeSerial(13, 45, 30)
CheckEval Array( _
  "DateSerial(2024, 13, 1)", #1/1/2025#, "DateSerial(2024, 3, 0)", #2/29/2024#, "DateSerial(99, 1, 1)", #1/1/1999#, _
  "Year(#3/4/2021#)", 2021, "Month(#3/4/2021#)", 3, "Day(#3/4/2021#)", 4, "Weekday(#3/4/2021#)", 5, _
  "Weekday(#3/4/2021#, vbMonday)", 4, "Hour(#3:04:05 PM#)", 15, "Minute(#3:04:05 PM#)", 4, "Second(#3:04:05 PM#)", 5, _
  "DateAdd(""m"", 1, #1/31/2021#)", #2/28/2021#, "DateAdd(""d"", -1, #3/1/2021#)", #2/28/2021#, _
  "DateAdd(""yyyy"", 1, #2/29/2024#)", #2/28/2025#, "DateAdd(""h"", 25, #1/1/2021#)", #1/2/2021 1:00:00 AM#, _
  "DateAdd(""n"", 90, #1/1/2021#)", #1/1/2021 1:30:00 AM#, "DateAdd(""ww"", 2, #1/1/2021#)", #1/15/2021#, _
  "DateDiff(""d"", #1/1/2021#, #3/1/2021#)", CLng(59), "DateDiff(""m"", #1/31/2021#, #2/1/2021#)", CLng(1), _
  "DateDiff(""yyyy"", #12/31/2020#, #1/1/2021#)", CLng(1), "DateDiff(""h"", #1/1/2021#, #1/2/2021#)", CLng(24), _
  "DateDiff(""s"", #1/1/2021#, #1/1/2021 0:01:00#)", CLng(60), "DatePart(""q"", #8/1/2021#)", 3, _
  "DatePart(""y"", #2/1/2021#)", 32, "DatePart(""ww"", #1/1/2021#)", 1, "DateValue(""March 4, 2021"")", #3/4/2021#, _
  "TimeValue(""14:30"")", #2:30:00 PM#, "MonthName(2)", "February", "MonthName(2, True)", "Feb", _
  "WeekdayName(1)", "Sunday", "WeekdayName(2, True)", "Mon", "WeekdayName(1, False, vbMonday)", "Monday", _
  "IsDate(Now)", True, "Date <= Now", True, "Int(Now) = Date", True, "Timer >= 0", True)
Check "date arithmetic", d - DateSerial(2024, 2, 28) > 1, True
Check "FormatDateTime short date", FormatDateTime(d, vbShortDate), "2/29/2024"
Check "FormatDateTime long date", FormatDateTime(d, vbLongDate), "Thursday, February 29, 2024"
Check "FormatDateTime long time", FormatDateTime(d, vbLongTime), "1:45:30 PM"
Check "FormatDateTime short time", FormatDateTime(d, vbShortTime), "13:45"
Check "FormatDateTime general", FormatDateTime(d), "2/29/2024 1:45:30 PM"

' number formatting
CheckEval Array( _
  "FormatNumber(1234.567)", "1,234.57", "FormatNumber(1234.567, 1)", "1,234.6", "FormatNumber(0.5, 2, 0)", ".50", _
  "FormatNumber(-1234, 0)", "-1,234", "FormatNumber(-5, 1, -2, -1)", "(5.0)", "FormatNumber(1234567, 0, -2, -2, 0)", "1234567", _
  "FormatCurrency(1234.5)", "$1,234.50", "FormatCurrency(-3)", "-$3.00", "FormatPercent(0.256)", "25.60%", _
  "FormatPercent(1, 0)", "100%")

' dialogs go through the host; the runner prints the prompt and answers OK
Check "MsgBox answer", MsgBox("a message for the log", vbOKOnly), vbOK

'' Null where the functions take no Null, and where they pass it on
Dim when : when = #2/3/2004 10:20:30#
CheckEval Array( _
  "IsNull(DatePart(""yyyy"", Null))", True, "IsNull(DateAdd(""d"", 1, Null))", True, _
  "IsNull(DateAdd(""d"", Null, when))", True, "IsNull(DateDiff(""d"", Null, when))", True, _
  "IsNull(DateDiff(""d"", when, Null))", True, "IsNull(Eval(""Null""))", True)
CheckErrors Array( _
  "x = Replace(Null, ""x"", ""y"")", 94, "x = Replace(""a"", Null, ""y"")", 94, "x = Sgn(Null)", 94, _
  "x = Join(Null)", 94, "x = Filter(Null, ""t"")", 94, "x = FormatDateTime(Null)", 13, _
  "x = FormatCurrency(Null)", 13, "x = FormatNumber(Null)", 13)

' argument checks
CheckEval Array("InStrRev("""", """", 3, 0)", CLng(0), "InStrRev(""abc"", """", 2)", CLng(2), _
  "InStr(1, ""aBc"", ""b"", 1)", CLng(2), "Split(""a-b-c"", ""-"", -1)(2)", "c", "DatePart(""w"", when, 0)", 3)
CheckErrors Array( _
  "x = InStr(2, ""abcd"", ""abcd"", 10)", 5, "x = InStr(1, ""a"", ""a"", -1)", 5, "x = Split(""a-b-c"", ""-"", -42)", 5, _
  "x = DatePart(""w"", #1/1/2000#, 8)", 5, "x = DateDiff(""ww"", #1/1/2000#, #2/1/2000#, 9)", 5, _
  "x = Replace(""a"", ""a"", ""b"", 1, -1, 3)", 5)

'' SetLocale changes how numbers and dates read and print; GetLocale tells which one is set
Dim oldLoc, de
oldLoc = SetLocale(1031)
de = Array(GetLocale(), CStr(1.5), CDbl("1,5") = 1.5, CDbl("1.234,5") = 1234.5, FormatNumber(1234.5), _
  FormatCurrency(1234.5), CStr(#12/13/2026 1:05:00 PM#), MonthName(3), CDate("13.12.2026") = #12/13/2026#, _
  IsNumeric("1,5"))
SetLocale "en-us"
Check "SetLocale returns the old locale", oldLoc, CLng(1033)
Check "German locale", Join(de, "|"), "1031|1,5|True|True|1.234,50|1.234,50 " & ChrW(8364) & "|13.12.2026 13:05:00|März|True|True"
Check "back in English", CStr(1.5) & "|" & FormatCurrency(1234.5) & "|" & CStr(#12/13/2026 1:05:00 PM#), _
  "1.5|$1,234.50|12/13/2026 1:05:00 PM"
Check "date literals stay month first", Month(#1/2/2000#), 1
CheckErrors Array("SetLocale 99999", 5, "SetLocale ""xx-nowhere""", 5, "SetLocale 0", 0)

' byte functions see a string as its UTF-16 code units, two bytes each
CheckEval Array( _
  "LenB(""abc"")", CLng(6), "AscB(""A"")", CByte(65), "AscB(ChrW(321))", CByte(65), "LenB(ChrB(65))", CLng(2), _
  "LeftB(""abc"", 4)", "ab", "RightB(""abc"", 2)", "c", "MidB(""abc"", 3, 2)", "b", "MidB(""abc"", 5)", "c", _
  "InStrB(""abc"", ""b"")", CLng(3), "InStrB(4, ""abcb"", ""b"")", CLng(7), "IsNull(LenB(Null))", True)

' constants: colours are Longs; the message box and first-day constants exist
CheckEval Array( _
  "VarType(vbBlack)", 3, "VarType(vbRed)", 3, "vbWhite", CLng(16777215), "vbUseSystem", 0, _
  "vbUseSystemDayOfWeek", 0, "vbMsgBoxHelpButton", 16384, "vbMsgBoxSetForeground", CLng(65536), _
  "vbMsgBoxRight", CLng(524288), "vbMsgBoxRtlReading", CLng(1048576))

CheckErrors Array( _
  "x = Sqr(-1)", 5, "x = Log(0)", 5, "x = Exp(1000)", 6, "x = DateAdd(""x"", 1, Now)", 5, _
  "x = MonthName(13)", 5, "x = WeekdayName(0)", 5, "x = Round(1.5, -1)", 5, "x = DateSerial(2021, 1, 1, 1)", 450)

Done
