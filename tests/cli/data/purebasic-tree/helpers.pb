; Small helpers, written over the years.

Macro Clamp(value, low, high)
  If value < low : value = low : ElseIf value > high : value = high : EndIf
EndMacro

Macro ReturnIfNull(pointer)
  If pointer = 0
    ProcedureReturn #False
  EndIf
EndMacro

Procedure.i  Max (a.i, b.i)
  If a > b : ProcedureReturn a : EndIf
  ProcedureReturn b
EndProcedure

Procedure.i Min(a.i, b.i) : If a < b : ProcedureReturn a : EndIf : ProcedureReturn b : EndProcedure

procedure.s Replicate(text$, count)
  Protected result$
  While count > 0 : result$ + text$ : count - 1 : Wend
  ProcedureReturn result$
endprocedure

; Joins the strings of a list with a separator
; between them.
Procedure.s Join(List parts.s(), separator.s = ", ")
  Protected result$
  ForEach parts()
    If result$ <> "" : result$ + separator : EndIf
    result$ + parts()
  Next
  ProcedureReturn result$
EndProcedure

Procedure.i SafeLength(*text)
  ReturnIfNull(*text)
  ProcedureReturn MemoryStringLength(*text)
EndProcedure : Global helpersLoaded = #True

Procedure Log2(message.s, level.i = 0,
              file.s = "app.log")
  Debug "[" + Str(level) + "] " + message ; not: EndProcedure
EndProcedure
