; Lager – kleine Helfer für die Größe
EnableExplicit

; Sucht einen Artikel.
;Gibt -1 zurück, wenn keiner passt.
Procedure.l FindArticle(Number.l)
  ProcedureReturn -1
EndProcedure

  ; Zählt.
Procedure Count()
  Debug "Größe"
EndProcedure

Debug FindArticle(3)
; IDE Options = PureBasic 6.10 LTS (Linux - x64)
; CursorPosition = 12
; Folding = -
; EnableXP
