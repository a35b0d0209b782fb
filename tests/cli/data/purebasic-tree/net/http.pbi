DeclareModule Http
  Declare.s Get(url.s)
EndDeclareModule

Module Http
  EnableExplicit

  ; The body of the answer to a GET request, "" when it failed.
  Procedure.s Get(url.s)
    Protected *buffer = ReceiveHTTPMemory(url)
    If *buffer = 0 : ProcedureReturn "" : EndIf
    Protected body$ = PeekS(*buffer, MemorySize(*buffer), #PB_UTF8 | #PB_ByteLength)
    FreeMemory(*buffer)
    ProcedureReturn body$
  EndProcedure

  ProcedureDLL.s Version() : ProcedureReturn "1.2" : EndProcedure
EndModule

Module Json
  Procedure.s Quote(text.s)
    ProcedureReturn ~"\"" + ReplaceString(text, ~"\"", ~"\\\"") + ~"\""
  EndProcedure
  Procedure.s Get(key.s)
    ProcedureReturn "{" + Chr(34) + key + Chr(34) + ": 1}"
  EndProcedure
EndModule
