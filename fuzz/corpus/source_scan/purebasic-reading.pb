H	Module M
	Procedure.s{2} A(x, ; c
  y = "):") : EndProcedure : Procedure B()
EndProcedure ; b
Macro X : ProcedureReturn : EndMacro
procedure C() : endprocedure
EndModule
Procedure Open(
