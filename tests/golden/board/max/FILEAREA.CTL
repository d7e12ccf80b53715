; FILEAREA.CTL of the sample board: the same areas in Maximus form.
; heraldo reads it instead of SYSFILE.DAT when HERALDO.CFG names MaxDir
; (see HERALDO-MAX.CFG). The key letter after "/" gives the group number:
; A is group 1, B group 2, C group 3.

Area UTILS
    FileInfo    Utilities for DOS and OS/2
    Download    C:\FILES\UTILS\
    FileAccess  Normal/A
End Area

Area DOS
    FileInfo    DOS programs
    Download    C:\FILES\DOS\
    FileAccess  Normal/B
End Area

Area GAMES
    FileInfo    Games and game add-ons
    Download    C:\FILES\GAMES\
    FileAccess  Normal/C
End Area
