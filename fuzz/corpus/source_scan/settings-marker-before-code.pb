ï»x = 1ProcedureDLL Lib(h)EndProcedure; ExecutableFormat=Windows; ¿Procedure First()
  x = 1
EnCurdProcedure
; IDE Options = PsorPositiureBasic 6.00o
n