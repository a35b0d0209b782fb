EnableExplicit

Enumeration Gadgets
  #ButtonOk
  #ButtonCancel
EndEnumeration

Procedure .i OpenMain(title.s)
	ProcedureReturn OpenWindow(#PB_Any, 0, 0, 320, 200, title, #PB_Window_SystemMenu | #PB_Window_ScreenCentered)
EndProcedure

ProcedureC.i	WindowCallback (hWnd, uMsg, wParam, lParam)
	ProcedureReturn #PB_ProcessPureBasicEvents
EndProcedure

	Procedure Buttons(window)
		ButtonGadget(#ButtonOk, 10, 170, 80, 24, "OK: fertig")
		ButtonGadget(#ButtonCancel, 100, 170, 80, 24, "Abbrechen")
	EndProcedure

Define window = OpenMain("Test") : Buttons(window)
