# English and Italian for the texts of zpt_diag, the flash creator and the device link's reasons
# and status lines, by context, in the shape of texts.py; fill.py merges both (texts.py wins).
# Texts with "%1" are put together around numbers, paths and other reasons: the placeholders
# stay, their order may change.
COMMON = {}

TEXTS = {
    "Host": {
        # The diagnostics' memo and boxes.
        "Sende ENQ ...": ("Sending ENQ ...", "Invio ENQ ..."),
        "Sende END ...": ("Sending END ...", "Invio END ..."),
        "Sende 'l' ...": ("Sending 'l' ...", "Invio 'l' ..."),
        "nicht verwendbar: %1": ("not usable: %1", "non utilizzabile: %1"),
        "öffne Com%1...": ("opening Com%1...", "apertura Com%1..."),
        "schliesse Com%1...": ("closing Com%1...", "chiusura Com%1..."),
        "%1   OK": ("%1   OK", "%1   OK"),
        "%1   Error": ("%1   Error", "%1   Errore"),
        "Com%1: Gerät getrennt (Adapter abgezogen?)": (
            "Com%1: device disconnected (adapter unplugged?)",
            "Com%1: dispositivo scollegato (adattatore staccato?)"),
        "Das Protokoll konnte nicht gespeichert werden:\n%1": (
            "The log could not be saved:\n%1", "Impossibile salvare il protocollo:\n%1"),
        # Why a serial port cannot be opened.
        "Zugriff verweigert": ("Permission denied", "Permesso negato"),
        "Vorgang nicht erlaubt": ("Operation not permitted", "Operazione non permessa"),
        "Gerät oder Ressource belegt": ("Device or resource busy",
                                        "Dispositivo o risorsa occupati"),
        "Gerätedatei nicht vorhanden": ("No such device file", "File di dispositivo inesistente"),
        "Gerät nicht mehr vorhanden": ("Device no longer present", "Dispositivo non più presente"),
        "Gerät nicht erreichbar": ("Device not reachable", "Dispositivo non raggiungibile"),
        "Ein-/Ausgabefehler": ("Input/output error", "Errore di input/output"),
        "keine serielle Schnittstelle (kein Terminal)": (
            "not a serial port (not a terminal)", "non è una porta seriale (non è un terminale)"),
        "%1 (Fehler %2)": ("%1 (error %2)", "%1 (errore %2)"),
        # The system's reasons, named in German by the core.
        "Datei oder Ordner nicht vorhanden": ("No such file or directory",
                                              "File o cartella inesistente"),
        "kein Ordner": ("Not a directory", "Non è una cartella"),
        "ist ein Ordner": ("Is a directory", "È una cartella"),
        "ist schon vorhanden": ("File exists", "Il file esiste già"),
        "kein Platz mehr auf dem Datenträger": ("No space left on device",
                                                "Spazio esaurito sul dispositivo"),
        "Speicherplatz-Kontingent überschritten": ("Disk quota exceeded",
                                                   "Quota del disco superata"),
        "Dateisystem nur lesbar": ("Read-only file system", "File system di sola lettura"),
        "Dateiname zu lang": ("File name too long", "Nome del file troppo lungo"),
        "zu viele symbolische Verknüpfungen": ("Too many levels of symbolic links",
                                               "Troppi livelli di collegamenti simbolici"),
        "zu viele offene Dateien": ("Too many open files", "Troppi file aperti"),
        "Zeitüberschreitung": ("Timed out", "Tempo scaduto"),
        "Ressource vorübergehend nicht verfügbar": ("Resource temporarily unavailable",
                                                    "Risorsa temporaneamente non disponibile"),
        "unterbrochen": ("Interrupted", "Interrotto"),
        "nicht genug Speicher": ("Out of memory", "Memoria insufficiente"),
        "ungültiges Argument": ("Invalid argument", "Argomento non valido"),
        "über Dateisystemgrenzen nicht möglich": ("Not possible across file systems",
                                                  "Non possibile tra file system diversi"),
        "Die Schnittstelle wird von einem anderen Programm benutzt.": (
            "The port is in use by another program.", "La porta è usata da un altro programma."),
        "Die Schnittstelle wird von einem anderen Programm benutzt: %1.": (
            "The port is in use by another program: %1.",
            "La porta è usata da un altro programma: %1."),
        "Auf diesem Rechner läuft %1, das USB-Seriell-Adapter gern für sich belegt.": (
            "%1 is running on this computer, and it likes to take USB serial adapters for itself.",
            "Su questo computer è in esecuzione %1, che tende a occupare gli adattatori "
            "USB-seriale."),
        "Programme anderer Benutzer kann dieser Benutzer nicht sehen.": (
            "This user cannot see the programs of other users.",
            "Questo utente non può vedere i programmi di altri utenti."),
        "Keine Berechtigung für diese Schnittstelle.": ("No permission for this port.",
                                                        "Nessun permesso per questa porta."),
        "Der Benutzer muss Mitglied der Gruppe \"%1\" sein (sudo usermod -aG %1 $USER, danach neu anmelden).": (
            "The user must be a member of the group \"%1\" (sudo usermod -aG %1 $USER, then log "
            "in again).",
            "L'utente deve appartenere al gruppo \"%1\" (sudo usermod -aG %1 $USER, poi accedere "
            "di nuovo)."),
        "Die Gerätedatei gehört \"%1\", Gruppe \"%2\", Rechte %3; ein Administrator muss sie freigeben (udev-Regel).": (
            "The device file belongs to \"%1\", group \"%2\", mode %3; an administrator must grant "
            "access to it (udev rule).",
            "Il file di dispositivo appartiene a \"%1\", gruppo \"%2\", permessi %3; un "
            "amministratore deve concederne l'accesso (regola udev)."),
        "Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?).": (
            "The device is not present (adapter not plugged in?).",
            "Il dispositivo non è presente (adattatore non inserito?)."),
        "Hinter diesem Anschluss antwortet keine Schnittstelle.": (
            "No serial interface answers behind this port.",
            "Nessuna interfaccia seriale risponde dietro questa porta."),
        "Nicht verwendbare Schnittstellen:": ("Ports that cannot be used:",
                                              "Porte non utilizzabili:"),
        "keine Gerätedatei": ("no device file", "nessun file di dispositivo"),
        "keine freie COM-Nummer in der Port-Liste": (
            "no free COM number in the port list",
            "nessun numero COM libero nell'elenco delle porte"),
        # Consoles and lock files.
        "%1 ist keine serielle Schnittstelle": ("%1 is not a serial port",
                                                "%1 non è una porta seriale"),
        "%1 ist die Systemkonsole und wird nicht geöffnet.": (
            "%1 is the system console and is not opened.",
            "%1 è la console di sistema e non viene aperta."),
        "%1 ist eine virtuelle Konsole und wird nicht geöffnet.": (
            "%1 is a virtual console and is not opened.",
            "%1 è una console virtuale e non viene aperta."),
        "%1: kein UART hinter diesem Anschluss (sysfs type 0), er wird nicht geöffnet.": (
            "%1: no UART behind this port (sysfs type 0); it is not opened.",
            "%1: nessuna UART dietro questa porta (sysfs type 0); non viene aperta."),
        "%1: die Sperrdatei %2 ist %3 und kann nicht beurteilt werden; die Schnittstelle wird nicht geöffnet. Ein Administrator kann die Sperrdatei entfernen, wenn kein Programm die Schnittstelle benutzt.": (
            "%1: the lock file %2 is %3 and cannot be judged; the port is not opened. An "
            "administrator can remove the lock file when no program uses the port.",
            "%1: il file di blocco %2 non può essere valutato (%3); la porta non viene aperta. Un "
            "amministratore può rimuovere il file di blocco se nessun programma usa la porta."),
        "%1: %2. Die Schnittstelle wird von einem anderen Programm benutzt: %3, Sperrdatei %4.": (
            "%1: %2. The port is in use by another program: %3, lock file %4.",
            "%1: %2. La porta è usata da un altro programma: %3, file di blocco %4."),
        "ein symbolischer Link": ("a symbolic link", "un collegamento simbolico"),
        "nicht lesbar: %1": ("unreadable: %1", "non leggibile: %1"),
        "keine gewöhnliche Datei": ("not a regular file", "non è un file normale"),
        "größer als %1 Bytes": ("larger than %1 bytes", "più grande di %1 byte"),
        # Files and folders.
        "%1 ist keine gewöhnliche Datei; nichts geschrieben": (
            "%1 is not a regular file; nothing written",
            "%1 non è un file normale; non è stato scritto nulla"),
        "%1 ist keine gewöhnliche Datei; nichts gelesen": (
            "%1 is not a regular file; nothing read",
            "%1 non è un file normale; non è stato letto nulla"),
        "%1 ist größer als %2 Bytes; nichts gelesen": (
            "%1 is larger than %2 bytes; nothing read",
            "%1 supera %2 byte; non è stato letto nulla"),
        "Es gibt keinen persönlichen Ordner (HOME) für den Ordner varnex.": (
            "There is no home folder (HOME) for the folder varnex.",
            "Non esiste una cartella personale (HOME) per la cartella varnex."),
        "Der Ordner '%1' kann nicht angelegt werden: %2": (
            "The folder '%1' cannot be created: %2", "Impossibile creare la cartella '%1': %2"),
        "'%1' ist kein eigener Ordner.": ("'%1' is not a folder of this user.",
                                          "'%1' non è una cartella di questo utente."),
        "Der Ordner '%1' kann nicht privat gemacht werden: %2": (
            "The folder '%1' cannot be made private: %2",
            "Impossibile rendere privata la cartella '%1': %2"),
        "Kein Programmordner: Weder VARNEX_HOME noch XDG_DATA_HOME noch HOME ist gesetzt.": (
            "No program folder: none of VARNEX_HOME, XDG_DATA_HOME and HOME is set.",
            "Nessuna cartella del programma: non è impostata né VARNEX_HOME né XDG_DATA_HOME né "
            "HOME."),
        # The history.
        "Verlauf: %1: %2": ("History: %1: %2", "Cronologia: %1: %2"),
        "Der alte Verlauf in %1 kann nicht übernommen werden: %2": (
            "The old history in %1 cannot be taken over: %2",
            "Impossibile riprendere la vecchia cronologia in %1: %2"),
        "%1 Einträge des alten Verlaufs in %2 waren nicht lesbar und bleiben dort.": (
            "%1 entries of the old history in %2 could not be read and stay there.",
            "%1 voci della vecchia cronologia in %2 non erano leggibili e restano lì."),
        "Der alte Verlauf in %1 ist nach %2 übernommen; der alte Ordner bleibt stehen: %3": (
            "The old history in %1 has been taken over into %2; the old folder stays: %3",
            "La vecchia cronologia in %1 è stata ripresa in %2; la vecchia cartella resta: %3"),
        "kein persönlicher Ordner (HOME) für den Verlauf": (
            "no home folder (HOME) for the history",
            "nessuna cartella personale (HOME) per la cronologia"),
        "ist kein Ordner (Verknüpfung?)": ("is not a folder (a link?)",
                                           "non è una cartella (collegamento?)"),
        "gehört einem anderen Benutzer (uid %1)": ("belongs to another user (uid %1)",
                                                   "appartiene a un altro utente (uid %1)"),
        "Nicht im Verlauf festgehalten: %1": ("Not recorded in the history: %1",
                                              "Non registrato nella cronologia: %1"),
        # Connecting and transfers.
        "Sie müssen einen ComPort festlegen ! ": ("You must choose a COM port! ",
                                                  "È necessario scegliere una porta COM! "),
        "Could not connect to ComPort !": ("Could not connect to ComPort !",
                                           "Impossibile collegarsi alla porta COM!"),
        "No answer from device !": ("No answer from device !",
                                    "Nessuna risposta dall'apparecchio!"),
        "Der Varnex führt gerade ein ISDN-Telefonat.\r\nBitte versuchen Sie es zu einen späteren Zeitpunkt noch einmal.": (
            "The Varnex is on an ISDN call right now.\r\nPlease try again later.",
            "Il Varnex sta effettuando una chiamata ISDN.\r\nRiprovare più tardi."),
        "Das Gerät ist nicht mehr erreichbar: die serielle Leitung wurde getrennt (Adapter abgezogen?).": (
            "The device can no longer be reached: the serial line was disconnected (adapter "
            "unplugged?).",
            "L'apparecchio non è più raggiungibile: la linea seriale è stata interrotta "
            "(adattatore staccato?)."),
        "Das Senden an das Gerät ist fehlgeschlagen.": ("Sending to the device failed.",
                                                        "L'invio all'apparecchio non è riuscito."),
        "'Write Prepare' ist fehlgeschlagen": ("'Write Prepare' failed",
                                               "'Write Prepare' non riuscito"),
        "Keine Konfiguration geladen !": ("No configuration loaded!",
                                          "Nessuna configurazione caricata!"),
        "Konfiguration mit Firmware nicht mehr kompatibel !": (
            "Configuration no longer compatible with the firmware!",
            "Configurazione non più compatibile con il firmware!"),
        "Geprüft: die Konfiguration im Varnex stimmt überein.": (
            "Verified: the configuration in the Varnex matches.",
            "Verificato: la configurazione nel Varnex corrisponde."),
        "Prüfung fehlgeschlagen: die Konfiguration im Varnex weicht ab:": (
            "Verification failed: the configuration in the Varnex differs:",
            "Verifica non riuscita: la configurazione nel Varnex è diversa:"),
        "Prüfung fehlgeschlagen: die Konfiguration konnte nicht zurückgelesen werden.": (
            "Verification failed: the configuration could not be read back.",
            "Verifica non riuscita: impossibile rileggere la configurazione."),
        "… und %1 weitere": ("… and %1 more", "… e altre %1"),
        # The flash creator.
        "Sample %1 hat %2 Bytes, ein Sample darf höchstens %3 Bytes haben": (
            "Sample %1 has %2 bytes; a sample may have %3 bytes at most",
            "Il campione %1 ha %2 byte; un campione può averne al massimo %3"),
        "Die Samples belegen %1 Bytes, der Flash fasst %2": (
            "The samples take %1 bytes; the flash holds %2",
            "I campioni occupano %1 byte; la flash ne contiene %2"),
        "Die Fixnachrichten belegen %1 Bytes, der Flash fasst %2": (
            "The fixed messages take %1 bytes; the flash holds %2",
            "I messaggi fissi occupano %1 byte; la flash ne contiene %2"),
        "%1 wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren:": (
            "%1 was not created; the Varnex could not address the image:",
            "%1 non è stato creato: il Varnex non potrebbe indirizzare l'immagine:"),
        "Could not create %1!": ("Could not create %1!", "Impossibile creare %1!"),
        "Das Erstellen der flash.bin wurde zuletzt abgelehnt; die vorhandene Datei ist älter und enthält nicht die Samples der aktuellen Liste:\n'%1'\n\nTrotzdem hochladen?": (
            "Creating flash.bin was refused last time; the existing file is older and does not "
            "hold the samples of the current list:\n'%1'\n\nUpload it anyway?",
            "L'ultima creazione di flash.bin è stata rifiutata; il file presente è più vecchio e "
            "non contiene i campioni dell'elenco attuale:\n'%1'\n\nCaricarlo comunque?"),
        "Unexpected Error: File '%1' not found (%2)!": (
            "Unexpected Error: File '%1' not found (%2)!",
            "Errore imprevisto: file '%1' non trovato (%2)!"),
        "INI-File missing: \r\n%1 not found!": ("INI-File missing: \r\n%1 not found!",
                                                "File INI mancante: \r\n%1 non trovato!"),
        "Sie kann nicht gelesen werden (%1).": ("It cannot be read (%1).",
                                                "Non può essere letto (%1)."),
        "Sie hat nur %1 Bytes; ein Abbild beginnt mit einem Kopf von %2 Bytes.": (
            "It has only %1 bytes; an image begins with a header of %2 bytes.",
            "Ha solo %1 byte; un'immagine inizia con un'intestazione di %2 byte."),
        "Sie hat %1 Bytes, ihr Sample-Verzeichnis beschreibt %2 Bytes.": (
            "It has %1 bytes; its sample directory describes %2 bytes.",
            "Ha %1 byte, ma il suo indice dei campioni ne descrive %2."),
        "Die Datei \"%1\" ist kein Sprachspeicher-Abbild. %2\r\nEs wurde nichts an den Varnex gesendet.": (
            "The file \"%1\" is not a voice memory image. %2\r\nNothing was sent to the Varnex.",
            "Il file \"%1\" non è un'immagine della memoria vocale. %2\r\nNon è stato inviato "
            "nulla al Varnex."),
        "WARNING: sample %1 ist definiert in Kategorie Fixnachrichten, wird aber nicht verwendet!": (
            "WARNING: sample %1 is defined in the category fixed messages but is not used!",
            "ATTENZIONE: il campione %1 è definito nella categoria messaggi fissi ma non viene "
            "usato!"),
        "Info: %1 A-ALaw Samples verbrauchen %2 bytes von %3 (%4%)": (
            "Info: %1 A-law samples take %2 bytes of %3 (%4%)",
            "Info: %1 campioni A-law occupano %2 byte su %3 (%4%)"),
        "Info: %1 Fixnachrichten (Laenge: %2) verbrauchen %3 bytes von %4 (%5%)": (
            "Info: %1 fixed messages (length: %2) take %3 bytes of %4 (%5%)",
            "Info: %1 messaggi fissi (lunghezza: %2) occupano %3 byte su %4 (%5%)"),
        "Firmware update": ("Firmware update", "Aggiornamento firmware"),
        "%1 konnte nicht gespeichert werden:\n%2": ("%1 could not be saved:\n%2",
                                                    "Impossibile salvare %1:\n%2"),
        # The device link's English step lines (the transfer memos, the flash upload, the
        # configuration file): English stays English; Italian translates them.
        "Varnex not connected.": (
            "Varnex not connected.",
            "Varnex non collegato."),
        "Timeout on serial interface !": (
            "Timeout on serial interface !",
            "Timeout sull'interfaccia seriale!"),
        "Configuration incomplete: the device sent %1 of %2 bytes.": (
            "Configuration incomplete: the device sent %1 of %2 bytes.",
            "Configurazione incompleta: l'apparecchio ha inviato %1 byte su %2."),
        "Error occured at Block %1": (
            "Error occured at Block %1",
            "Errore al blocco %1"),
        "%1 could not opened (%2) ! ": (
            "%1 could not opened (%2) ! ",
            "Impossibile aprire %1 (%2)! "),
        "Unexpected Error: File '%1' could not be opened (%2) !": (
            "Unexpected Error: File '%1' could not be opened (%2) !",
            "Errore imprevisto: impossibile aprire il file '%1' (%2)!"),
        "%1 is no firmware file (it must begin with 'G' and hold at least %2 bytes) !": (
            "%1 is no firmware file (it must begin with 'G' and hold at least %2 bytes) !",
            "%1 non è un file firmware (deve iniziare con 'G' e contenere almeno %2 byte)!"),
        "Actual version : %1": (
            "Actual version : %1",
            "Versione attuale: %1"),
        "Preparing device for firmware update ...": (
            "Preparing device for firmware update ...",
            "Preparazione dell'apparecchio per l'aggiornamento firmware ..."),
        "Firmware write prepare failed ...": (
            "Firmware write prepare failed ...",
            "Preparazione alla scrittura del firmware non riuscita ..."),
        "Firmware write prepare refused (0x%1) !": (
            "Firmware write prepare refused (0x%1) !",
            "Preparazione alla scrittura del firmware rifiutata (0x%1)!"),
        "Update in Progress ...": (
            "Update in Progress ...",
            "Aggiornamento in corso ..."),
        "Error writing Block %1) %2,  %3": (
            "Error writing Block %1) %2,  %3",
            "Errore di scrittura blocco %1) %2,  %3"),
        "Firmware Update canceled ...": (
            "Firmware Update canceled ...",
            "Aggiornamento firmware annullato ..."),
        "Block %1) %2": (
            "Block %1) %2",
            "Blocco %1) %2"),
        "Error while verifying firmware version!": (
            "Error while verifying firmware version!",
            "Errore durante la verifica della versione firmware!"),
        "\r\nSuccessfully updated firmware to\r\nversion %1 (%2 bytes/s) !": (
            "\r\nSuccessfully updated firmware to\r\nversion %1 (%2 bytes/s) !",
            "\r\nFirmware aggiornato correttamente alla\r\nversione %1 (%2 byte/s)!"),
        "%1 not found !": (
            "%1 not found !",
            "%1 non trovato!"),
        "%1 could not be read (%2) !": (
            "%1 could not be read (%2) !",
            "Impossibile leggere %1 (%2)!"),
        "%1 bytes, shorter than the %2-byte header": (
            "%1 bytes, shorter than the %2-byte header",
            "%1 byte, meno dell'intestazione di %2 byte"),
        "%1 bytes, but its sample directory describes %2": (
            "%1 bytes, but its sample directory describes %2",
            "%1 byte, ma il suo indice dei campioni ne descrive %2"),
        "%1 is no voice flash image (%2); nothing was sent !": (
            "%1 is no voice flash image (%2); nothing was sent !",
            "%1 non è un'immagine della memoria vocale (%2); non è stato inviato nulla!"),
        "The device did not answer the version query.": (
            "The device did not answer the version query.",
            "L'apparecchio non ha risposto alla richiesta della versione."),
        "Actual Firmware Version : %1": (
            "Actual Firmware Version : %1",
            "Versione firmware attuale: %1"),
        "Preparing device for writing flash, please wait (max. 25s) ...": (
            "Preparing device for writing flash, please wait (max. 25s) ...",
            "Preparazione dell'apparecchio alla scrittura della flash, attendere (max. 25 s) ..."),
        "FlashWrite write prepare failed (no Answer to PrepareCommand...) !": (
            "FlashWrite write prepare failed (no Answer to PrepareCommand...) !",
            "Preparazione alla scrittura della flash non riuscita (nessuna risposta al comando di preparazione...)!"),
        "FlashWrite write prepare failed (ErrorCode : %1) !": (
            "FlashWrite write prepare failed (ErrorCode : %1) !",
            "Preparazione alla scrittura della flash non riuscita (codice di errore: %1)!"),
        "Prepare successfull (%1), writing block 1 ...": (
            "Prepare successfull (%1), writing block 1 ...",
            "Preparazione riuscita (%1), scrittura del blocco 1 ..."),
        "Block %1 NOT written : %2": (
            "Block %1 NOT written : %2",
            "Blocco %1 NON scritto: %2"),
        "Error writing Block %1) wrong answer '0x%2'": (
            "Error writing Block %1) wrong answer '0x%2'",
            "Errore di scrittura blocco %1) risposta errata '0x%2'"),
        "Error writing Block %1) block number mismatch": (
            "Error writing Block %1) block number mismatch",
            "Errore di scrittura blocco %1) numero di blocco non corrispondente"),
        "Error writing Block %1) %2": (
            "Error writing Block %1) %2",
            "Errore di scrittura blocco %1) %2"),
        "Block %1 written : %2": (
            "Block %1 written : %2",
            "Blocco %1 scritto: %2"),
        "Error writing Flash file !": (
            "Error writing Flash file !",
            "Errore durante la scrittura del file flash!"),
        "\r\nSuccessfully updated FlashFile (%1 bytes/s) !": (
            "\r\nSuccessfully updated FlashFile (%1 bytes/s) !",
            "\r\nFile flash aggiornato correttamente (%1 byte/s)!"),
        "%1: no such file": (
            "%1: no such file",
            "%1: file inesistente"),
        "%1 is not a file": (
            "%1 is not a file",
            "%1 non è un file"),
        "%1 is %2 bytes long; a configuration file has exactly %3 bytes.": (
            "%1 is %2 bytes long; a configuration file has exactly %3 bytes.",
            "%1 è lungo %2 byte; un file di configurazione ha esattamente %3 byte."),
        # The device search's lines (zpt_diag's memo, the search log).
        "trying to Connect Varnex at %1": (
            "trying to Connect Varnex at %1",
            "tentativo di connessione al Varnex su %1"),
        "Varnex found at %1": (
            "Varnex found at %1",
            "Varnex trovato su %1"),
        "  not connected": (
            "  not connected",
            "  non collegato"),
        "disconnecting Varnex ...": (
            "disconnecting Varnex ...",
            "disconnessione dal Varnex ..."),
        "Varnex connected at COM%1": (
            "Varnex connected at COM%1",
            "Varnex collegato su COM%1"),
        "No Varnex connected !": (
            "No Varnex connected !",
            "Nessun Varnex collegato!"),
    },
    "varnex::TForm1": {
        "A-Law FileSize : %1 bytes": ("A-Law FileSize : %1 bytes",
                                      "Dimensione file A-Law: %1 byte"),
        "unknown": ("unknown", "ignota"),
    },
}
