; Inventory.pb - a small stock list for a workshop store room
;
; Reads articles from a semicolon-separated file, keeps them in a list,
; and prints a report of everything that has to be reordered.

EnableExplicit

#InventoryVersion = "1.2"
#Separator = ";"

Structure Article
  Number.l
  Name.s
  Quantity.l
  MinimumQuantity.l
  Price.d
EndStructure

Global NewList Articles.Article()
Global InventoryFile.s = "inventory.csv"
Global ReorderCount.l

; Returns the article with the given number, or #Null when there is none.
Procedure.i FindArticle(Number.l)
  ForEach Articles()
    If Articles()\Number = Number
      ProcedureReturn @Articles()
    EndIf
  Next
  ProcedureReturn #Null
EndProcedure

Procedure AddArticle(Number.l, Name.s, Quantity.l, MinimumQuantity.l, Price.d)
  AddElement(Articles())
  Articles()\Number = Number
  Articles()\Name = Name
  Articles()\Quantity = Quantity
  Articles()\MinimumQuantity = MinimumQuantity
  Articles()\Price = Price
EndProcedure

; One line of the file: number;name;quantity;minimum;price
Procedure.l ParseLine(Line.s)
  If CountString(Line, #Separator) <> 4
    ProcedureReturn #False
  EndIf
  AddArticle(Val(StringField(Line, 1, #Separator)),
             Trim(StringField(Line, 2, #Separator)),
             Val(StringField(Line, 3, #Separator)),
             Val(StringField(Line, 4, #Separator)),
             ValD(StringField(Line, 5, #Separator)))
  ProcedureReturn #True
EndProcedure

Procedure.l LoadInventory(FileName.s)
  Protected File.i, Count.l

  File = ReadFile(#PB_Any, FileName)
  If File = 0
    ProcedureReturn -1
  EndIf
  While Not Eof(File)
    If ParseLine(ReadString(File))
      Count + 1
    EndIf
  Wend
  CloseFile(File)
  ProcedureReturn Count
EndProcedure

Procedure.d StockValue()
  Protected Total.d

  ForEach Articles()
    Total + Articles()\Quantity * Articles()\Price
  Next
  ProcedureReturn Total
EndProcedure

Procedure.s FormatArticle(*Item.Article)
  ProcedureReturn RSet(Str(*Item\Number), 6) + "  " + LSet(*Item\Name, 24) +
                  RSet(Str(*Item\Quantity), 6) + " / " + Str(*Item\MinimumQuantity)
EndProcedure

; Exported for the order tool, which loads this file as a DLL.
ProcedureDLL.l NeedsReorder(Number.l)
  Protected *Item.Article = FindArticle(Number)

  If *Item And *Item\Quantity < *Item\MinimumQuantity
    ProcedureReturn #True
  EndIf
  ProcedureReturn #False
EndProcedure

Procedure PrintReorderList()
  ReorderCount = 0
  PrintN("Nachbestellen:")
  ForEach Articles()
    If Articles()\Quantity < Articles()\MinimumQuantity
      PrintN(FormatArticle(@Articles()))
      ReorderCount + 1
    EndIf
  Next
  If ReorderCount = 0
    PrintN("  (nichts)")
  EndIf
EndProcedure

; Main program

OpenConsole("Inventory " + #InventoryVersion)
If LoadInventory(InventoryFile) < 0
  PrintN("Die Datei " + InventoryFile + " fehlt.")
  End 1
EndIf
PrintReorderList()
PrintN("Lagerwert: " + StrD(StockValue(), 2))
CloseConsole()
End

; IDE Options = PureBasic 6.00 LTS (Windows - x64)
; ExecutableFormat=Console
; CursorPosition=98
; FirstLine=60
; Folding=---
; EnableXP
; DPIAware
; Executable=Inventory.exe
