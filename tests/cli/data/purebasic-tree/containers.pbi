; Containers: a stack and a queue, each in a module of its own.
EnableExplicit

DeclareModule Stack
	Declare Create()
	Declare Push(*s, value.i)
	Declare.i Pop(*s)
EndDeclareModule

Module Stack
	EnableExplicit

	Structure Stack
		List items.i()
	EndStructure

	; Makes an empty stack.
	Procedure Create()
		Protected *s.Stack = AllocateStructure(Stack)
		ProcedureReturn *s
	EndProcedure	

	Procedure Push(*s.Stack, value.i)
		LastElement(*s\items()) : AddElement(*s\items()) : *s\items() = value
	EndProcedure ; Push

	Procedure.i Pop(*s.Stack)
		Protected value.i
		If LastElement(*s\items())
			value = *s\items() : DeleteElement(*s\items())
		EndIf
		ProcedureReturn value
	EndProcedure
EndModule

DeclareModule Queue
	Declare Create()
	Declare Push(*q, value.i)
EndDeclareModule

Module Queue
	Structure Queue : List items.i() : EndStructure

	Procedure Create() : ProcedureReturn AllocateStructure(Queue) : EndProcedure

	Procedure Push(*q.Queue, value.i)
		LastElement(*q\items())
		AddElement(*q\items())
		*q\items() = value
	EndProcedure
EndModule
