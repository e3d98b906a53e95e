<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="de">
<context>
    <name>Host</name>
    <message>
        <source>Administrator</source>
        <translation>Amministratore</translation>
    </message>
    <message>
        <source>Zugriff aktuell auf den Varnex aktivieren</source>
        <translation>Abilita ora l&apos;accesso al Varnex</translation>
    </message>
    <message>
        <source>Diese Telefonnummer im Alarmfall anrufen</source>
        <translation>Chiama questo numero in caso di allarme</translation>
    </message>
    <message>
        <source>Sie haben nicht alle benötigten Felder eingetragen !</source>
        <translation>Non sono stati compilati tutti i campi richiesti!</translation>
    </message>
    <message>
        <source>Varnex - Error</source>
        <translation>Varnex - Errore</translation>
    </message>
    <message>
        <source>Alarmlog speichern</source>
        <translation>Salva registro allarmi</translation>
    </message>
    <message>
        <source>Alarmlog|*.txt</source>
        <translation>Registro allarmi|*.txt</translation>
    </message>
    <message>
        <source> Alarmnachricht zusammenstellen </source>
        <translation> Componi il messaggio di allarme </translation>
    </message>
    <message>
        <source>Alarm Nachricht komplett löschen ?</source>
        <translation>Eliminare l&apos;intero messaggio di allarme?</translation>
    </message>
    <message>
        <source>Schaltausgänge</source>
        <translation>Uscite di comando</translation>
    </message>
    <message>
        <source>Bei Anruf von einem eingetragenen Administrator wird folgender Vorgang ausgelöst:</source>
        <translation>Una chiamata da un amministratore registrato attiva la seguente azione:</translation>
    </message>
    <message>
        <source>Daten auf PC speichern und Varnex programmieren</source>
        <translation>Salva i dati sul PC e programma il Varnex</translation>
    </message>
    <message>
        <source>Daten nur auf PC schreiben</source>
        <translation>Salva i dati solo sul PC</translation>
    </message>
    <message>
        <source>Beenden ohne zu speichern</source>
        <translation>Esci senza salvare</translation>
    </message>
    <message>
        <source>Varnex Config|*.vnx;*.zpt</source>
        <translation>Configurazione Varnex|*.vnx;*.zpt</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Mit Datei vergleichen</source>
        <translation>Confronta con file</translation>
    </message>
    <message>
        <source>Varnex - Information</source>
        <translation>Varnex - Informazioni</translation>
    </message>
    <message>
        <source>Der Varnex führt gerade ein ISDN Telefonat.
<byte value="xd"/>Soll die Verbindung ggf. getrennt werden?</source>
        <translation>Il Varnex sta effettuando una chiamata ISDN.
<byte value="xd"/>Terminare la chiamata se necessario?</translation>
    </message>
    <message>
        <source>Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen.
<byte value="xd"/>Soll der Varnex automatisch gesucht werden?</source>
        <translation>Non è stata scelta una porta COM oppure il Varnex non è collegato.
<byte value="xd"/>Cercare il Varnex automaticamente?</translation>
    </message>
    <message>
        <source>Varnex wurde nicht gefunden !<byte value="xd"/>
Prüfen Sie, ob das serielle Kabel korrekt angeschlossen ist und<byte value="xd"/>
das Gerät am ISDN-NTBA angeschlossen ist...<byte value="xd"/>
Suche wiederholen ?</source>
        <translation>Il Varnex non è stato trovato!<byte value="xd"/>
Verificare che il cavo seriale sia collegato correttamente e<byte value="xd"/>
che l&apos;apparecchio sia collegato all&apos;NT ISDN...<byte value="xd"/>
Ripetere la ricerca?</translation>
    </message>
    <message>
        <source>Wollen Sie die aktuellen Software-Einstellungen in den Varnex übertragen?</source>
        <translation>Trasferire le impostazioni attuali nel Varnex?</translation>
    </message>
    <message>
        <source>Wollen Sie den Varnex auslesen und die aktuellen Software-Einstellungen überschreiben</source>
        <translation>Leggere il Varnex e sovrascrivere le impostazioni attuali?</translation>
    </message>
    <message>
        <source>get_version_info failed!</source>
        <translation>get_version_info non riuscito!</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>Firmware Binary File|*.bin</source>
        <translation>File binario del firmware|*.bin</translation>
    </message>
    <message>
        <source>Wollen Sie eine neue Konfiguration anlegen und Ihre aktuellen Einstellungen überschreiben?</source>
        <translation>Creare una nuova configurazione e sovrascrivere le impostazioni attuali?</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation>Cerca in:</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>Nome file:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>Tipo di file:</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>Die Adresse konnte nicht im Browser geöffnet werden.</source>
        <translation>Non è stato possibile aprire l&apos;indirizzo nel browser.</translation>
    </message>
    <message>
        <source>Bitte öffnen Sie sie von Hand:</source>
        <translation>Aprirlo manualmente:</translation>
    </message>
    <message>
        <source>Die Datei gibt es nicht:</source>
        <translation>Il file non esiste:</translation>
    </message>
    <message>
        <source>Der Desktop konnte die Datei nicht öffnen.</source>
        <translation>Il desktop non è riuscito ad aprire il file.</translation>
    </message>
    <message>
        <source>Wrong FileSize!</source>
        <translation>Dimensione del file errata!</translation>
    </message>
    <message>
        <source>Firmware nochmal schreiben ?</source>
        <translation>Riscrivere il firmware?</translation>
    </message>
    <message>
        <source>C-Header File|*.h</source>
        <translation>File header C|*.h</translation>
    </message>
    <message>
        <source>Textfile|*.txt</source>
        <translation>File di testo|*.txt</translation>
    </message>
    <message>
        <source>Sie müssen dem Varnex eine MSN zuweisen!</source>
        <translation>Assegnare un MSN al Varnex!</translation>
    </message>
    <message>
        <source>Der Nebenstellenbetrieb muss nur zur Amtsholung angegeben werden!</source>
        <translation>Dietro un centralino va indicato il prefisso per la linea esterna!</translation>
    </message>
    <message>
        <source>Sie haben keinen DTMF Code angegeben!</source>
        <translation>Non è stato indicato un codice DTMF!</translation>
    </message>
    <message>
        <source>Sie haben weder einen Administrator eingetragen, noch sind beliebige Anrufer zugelassen!<byte value="xd"/>
Das Gerät kann somit nicht per Telefon gesteuert werden!</source>
        <translation>Non è stato inserito nessun amministratore e non sono ammesse chiamate da qualsiasi numero!<byte value="xd"/>
L&apos;apparecchio non può quindi essere comandato per telefono!</translation>
    </message>
    <message>
        <source>Eine MSN darf nicht zweimal fuer diesen Zweck vergeben sein!</source>
        <translation>Un MSN non può essere assegnato due volte per questo scopo!</translation>
    </message>
    <message>
        <source>Dieser PC hat keine Tonausgabe: die Ansagen können hier nicht abgespielt werden.</source>
        <translation>Questo PC non ha un&apos;uscita audio: i messaggi non possono essere riprodotti qui.</translation>
    </message>
    <message>
        <source>Nicht verwendbare Schnittstellen:</source>
        <translation>Porte non utilizzabili:</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Permesso negato</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Operazione non permessa</translation>
    </message>
    <message>
        <source>Gerät oder Ressource belegt</source>
        <translation>Dispositivo o risorsa occupati</translation>
    </message>
    <message>
        <source>Gerätedatei nicht vorhanden</source>
        <translation>File di dispositivo inesistente</translation>
    </message>
    <message>
        <source>Gerät nicht mehr vorhanden</source>
        <translation>Dispositivo non più presente</translation>
    </message>
    <message>
        <source>Gerät nicht erreichbar</source>
        <translation>Dispositivo non raggiungibile</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Errore di input/output</translation>
    </message>
    <message>
        <source>keine serielle Schnittstelle (kein Terminal)</source>
        <translation>non è una porta seriale (non è un terminale)</translation>
    </message>
    <message>
        <source>%1 (Fehler %2)</source>
        <translation>%1 (errore %2)</translation>
    </message>
    <message>
        <source>Die Schnittstelle wird von einem anderen Programm benutzt.</source>
        <translation>La porta è usata da un altro programma.</translation>
    </message>
    <message>
        <source>Die Schnittstelle wird von einem anderen Programm benutzt: %1.</source>
        <translation>La porta è usata da un altro programma: %1.</translation>
    </message>
    <message>
        <source>Auf diesem Rechner läuft %1, das USB-Seriell-Adapter gern für sich belegt.</source>
        <translation>Su questo computer è in esecuzione %1, che tende a occupare gli adattatori USB-seriale.</translation>
    </message>
    <message>
        <source>Programme anderer Benutzer kann dieser Benutzer nicht sehen.</source>
        <translation>Questo utente non può vedere i programmi di altri utenti.</translation>
    </message>
    <message>
        <source>Keine Berechtigung für diese Schnittstelle.</source>
        <translation>Nessun permesso per questa porta.</translation>
    </message>
    <message>
        <source>Der Benutzer muss Mitglied der Gruppe &quot;%1&quot; sein (sudo usermod -aG %1 $USER, danach neu anmelden).</source>
        <translation>L&apos;utente deve appartenere al gruppo &quot;%1&quot; (sudo usermod -aG %1 $USER, poi accedere di nuovo).</translation>
    </message>
    <message>
        <source>Die Gerätedatei gehört &quot;%1&quot;, Gruppe &quot;%2&quot;, Rechte %3; ein Administrator muss sie freigeben (udev-Regel).</source>
        <translation>Il file di dispositivo appartiene a &quot;%1&quot;, gruppo &quot;%2&quot;, permessi %3; un amministratore deve concederne l&apos;accesso (regola udev).</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?).</source>
        <translation>Il dispositivo non è presente (adattatore non inserito?).</translation>
    </message>
    <message>
        <source>Hinter diesem Anschluss antwortet keine Schnittstelle.</source>
        <translation>Nessuna interfaccia seriale risponde dietro questa porta.</translation>
    </message>
    <message>
        <source>Der alte Verlauf in %1 kann nicht übernommen werden: %2</source>
        <translation>Impossibile riprendere la vecchia cronologia in %1: %2</translation>
    </message>
    <message>
        <source>%1 Einträge des alten Verlaufs in %2 waren nicht lesbar und bleiben dort.</source>
        <translation>%1 voci della vecchia cronologia in %2 non erano leggibili e restano lì.</translation>
    </message>
    <message>
        <source>Der alte Verlauf in %1 ist nach %2 übernommen; der alte Ordner bleibt stehen: %3</source>
        <translation>La vecchia cronologia in %1 è stata ripresa in %2; la vecchia cartella resta: %3</translation>
    </message>
    <message>
        <source>kein persönlicher Ordner (HOME) für den Verlauf</source>
        <translation>nessuna cartella personale (HOME) per la cronologia</translation>
    </message>
    <message>
        <source>ist kein Ordner (Verknüpfung?)</source>
        <translation>non è una cartella (collegamento?)</translation>
    </message>
    <message>
        <source>gehört einem anderen Benutzer (uid %1)</source>
        <translation>appartiene a un altro utente (uid %1)</translation>
    </message>
    <message>
        <source>Verlauf: %1: %2</source>
        <translation>Cronologia: %1: %2</translation>
    </message>
    <message>
        <source>Es gibt keinen persönlichen Ordner (HOME) für den Ordner varnex.</source>
        <translation>Non esiste una cartella personale (HOME) per la cartella varnex.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;%1&apos; kann nicht angelegt werden: %2</source>
        <translation>Impossibile creare la cartella &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein eigener Ordner.</source>
        <translation>&apos;%1&apos; non è una cartella di questo utente.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;%1&apos; kann nicht privat gemacht werden: %2</source>
        <translation>Impossibile rendere privata la cartella &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>keine Gerätedatei</source>
        <translation>nessun file di dispositivo</translation>
    </message>
    <message>
        <source>keine freie COM-Nummer in der Port-Liste</source>
        <translation>nessun numero COM libero nell&apos;elenco delle porte</translation>
    </message>
    <message>
        <source>ein symbolischer Link</source>
        <translation>un collegamento simbolico</translation>
    </message>
    <message>
        <source>nicht lesbar: %1</source>
        <translation>non leggibile: %1</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei</source>
        <translation>non è un file normale</translation>
    </message>
    <message>
        <source>größer als %1 Bytes</source>
        <translation>più grande di %1 byte</translation>
    </message>
    <message>
        <source>%1 ist keine serielle Schnittstelle</source>
        <translation>%1 non è una porta seriale</translation>
    </message>
    <message>
        <source>%1 ist die Systemkonsole und wird nicht geöffnet.</source>
        <translation>%1 è la console di sistema e non viene aperta.</translation>
    </message>
    <message>
        <source>%1 ist eine virtuelle Konsole und wird nicht geöffnet.</source>
        <translation>%1 è una console virtuale e non viene aperta.</translation>
    </message>
    <message>
        <source>%1: kein UART hinter diesem Anschluss (sysfs type 0), er wird nicht geöffnet.</source>
        <translation>%1: nessuna UART dietro questa porta (sysfs type 0); non viene aperta.</translation>
    </message>
    <message>
        <source>%1: die Sperrdatei %2 ist %3 und kann nicht beurteilt werden; die Schnittstelle wird nicht geöffnet. Ein Administrator kann die Sperrdatei entfernen, wenn kein Programm die Schnittstelle benutzt.</source>
        <translation>%1: il file di blocco %2 non può essere valutato (%3); la porta non viene aperta. Un amministratore può rimuovere il file di blocco se nessun programma usa la porta.</translation>
    </message>
    <message>
        <source>%1: %2. Die Schnittstelle wird von einem anderen Programm benutzt: %3, Sperrdatei %4.</source>
        <translation>%1: %2. La porta è usata da un altro programma: %3, file di blocco %4.</translation>
    </message>
    <message>
        <source>Kein Programmordner: Weder VARNEX_HOME noch XDG_DATA_HOME noch HOME ist gesetzt.</source>
        <translation>Nessuna cartella del programma: non è impostata né VARNEX_HOME né XDG_DATA_HOME né HOME.</translation>
    </message>
    <message>
        <source>Sie müssen einen ComPort festlegen ! </source>
        <translation>È necessario scegliere una porta COM! </translation>
    </message>
    <message>
        <source>Could not connect to ComPort !</source>
        <translation>Impossibile collegarsi alla porta COM!</translation>
    </message>
    <message>
        <source>No answer from device !</source>
        <translation>Nessuna risposta dall&apos;apparecchio!</translation>
    </message>
    <message>
        <source>Der Varnex führt gerade ein ISDN-Telefonat.<byte value="xd"/>
Bitte versuchen Sie es zu einen späteren Zeitpunkt noch einmal.</source>
        <translation>Il Varnex sta effettuando una chiamata ISDN.<byte value="xd"/>
Riprovare più tardi.</translation>
    </message>
    <message>
        <source>Geprüft: die Konfiguration im Varnex stimmt überein.</source>
        <translation>Verificato: la configurazione nel Varnex corrisponde.</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen: die Konfiguration im Varnex weicht ab:</source>
        <translation>Verifica non riuscita: la configurazione nel Varnex è diversa:</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen: die Konfiguration konnte nicht zurückgelesen werden.</source>
        <translation>Verifica non riuscita: impossibile rileggere la configurazione.</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht mehr erreichbar: die serielle Leitung wurde getrennt (Adapter abgezogen?).</source>
        <translation>L&apos;apparecchio non è più raggiungibile: la linea seriale è stata interrotta (adattatore staccato?).</translation>
    </message>
    <message>
        <source>Das Senden an das Gerät ist fehlgeschlagen.</source>
        <translation>L&apos;invio all&apos;apparecchio non è riuscito.</translation>
    </message>
    <message>
        <source>&apos;Write Prepare&apos; ist fehlgeschlagen</source>
        <translation>&apos;Write Prepare&apos; non riuscito</translation>
    </message>
    <message>
        <source>Keine Konfiguration geladen !</source>
        <translation>Nessuna configurazione caricata!</translation>
    </message>
    <message>
        <source>Konfiguration mit Firmware nicht mehr kompatibel !</source>
        <translation>Configurazione non più compatibile con il firmware!</translation>
    </message>
    <message>
        <source>… und %1 weitere</source>
        <translation>… e altre %1</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei; nichts geschrieben</source>
        <translation>%1 non è un file normale; non è stato scritto nulla</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei; nichts gelesen</source>
        <translation>%1 non è un file normale; non è stato letto nulla</translation>
    </message>
    <message>
        <source>%1 ist größer als %2 Bytes; nichts gelesen</source>
        <translation>%1 supera %2 byte; non è stato letto nulla</translation>
    </message>
    <message>
        <source>Nicht im Verlauf festgehalten: %1</source>
        <translation>Non registrato nella cronologia: %1</translation>
    </message>
    <message>
        <source>Sample %1 hat %2 Bytes, ein Sample darf höchstens %3 Bytes haben</source>
        <translation>Il campione %1 ha %2 byte; un campione può averne al massimo %3</translation>
    </message>
    <message>
        <source>Die Samples belegen %1 Bytes, der Flash fasst %2</source>
        <translation>I campioni occupano %1 byte; la flash ne contiene %2</translation>
    </message>
    <message>
        <source>Die Fixnachrichten belegen %1 Bytes, der Flash fasst %2</source>
        <translation>I messaggi fissi occupano %1 byte; la flash ne contiene %2</translation>
    </message>
    <message>
        <source>%1 wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren:</source>
        <translation>%1 non è stato creato: il Varnex non potrebbe indirizzare l&apos;immagine:</translation>
    </message>
    <message>
        <source>Could not create %1!</source>
        <translation>Impossibile creare %1!</translation>
    </message>
    <message>
        <source>Das Erstellen der flash.bin wurde zuletzt abgelehnt; die vorhandene Datei ist älter und enthält nicht die Samples der aktuellen Liste:
&apos;%1&apos;

Trotzdem hochladen?</source>
        <translation>L&apos;ultima creazione di flash.bin è stata rifiutata; il file presente è più vecchio e non contiene i campioni dell&apos;elenco attuale:
&apos;%1&apos;

Caricarlo comunque?</translation>
    </message>
    <message>
        <source>Unexpected Error: File &apos;%1&apos; not found (%2)!</source>
        <translation>Errore imprevisto: file &apos;%1&apos; non trovato (%2)!</translation>
    </message>
    <message>
        <source>INI-File missing: <byte value="xd"/>
%1 not found!</source>
        <translation>File INI mancante: <byte value="xd"/>
%1 non trovato!</translation>
    </message>
    <message>
        <source>Sie kann nicht gelesen werden (%1).</source>
        <translation>Non può essere letto (%1).</translation>
    </message>
    <message>
        <source>Sie hat nur %1 Bytes; ein Abbild beginnt mit einem Kopf von %2 Bytes.</source>
        <translation>Ha solo %1 byte; un&apos;immagine inizia con un&apos;intestazione di %2 byte.</translation>
    </message>
    <message>
        <source>Sie hat %1 Bytes, ihr Sample-Verzeichnis beschreibt %2 Bytes.</source>
        <translation>Ha %1 byte, ma il suo indice dei campioni ne descrive %2.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist kein Sprachspeicher-Abbild. %2<byte value="xd"/>
Es wurde nichts an den Varnex gesendet.</source>
        <translation>Il file &quot;%1&quot; non è un&apos;immagine della memoria vocale. %2<byte value="xd"/>
Non è stato inviato nulla al Varnex.</translation>
    </message>
    <message>
        <source>Firmware update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>%1 konnte nicht gespeichert werden:
%2</source>
        <translation>Impossibile salvare %1:
%2</translation>
    </message>
    <message>
        <source>öffne Com%1...</source>
        <translation>apertura Com%1...</translation>
    </message>
    <message>
        <source>%1   OK</source>
        <translation>%1   OK</translation>
    </message>
    <message>
        <source>%1   Error</source>
        <translation>%1   Errore</translation>
    </message>
    <message>
        <source>Sende ENQ ...</source>
        <translation>Invio ENQ ...</translation>
    </message>
    <message>
        <source>Sende END ...</source>
        <translation>Invio END ...</translation>
    </message>
    <message>
        <source>Sende &apos;l&apos; ...</source>
        <translation>Invio &apos;l&apos; ...</translation>
    </message>
    <message>
        <source>nicht verwendbar: %1</source>
        <translation>non utilizzabile: %1</translation>
    </message>
    <message>
        <source>schliesse Com%1...</source>
        <translation>chiusura Com%1...</translation>
    </message>
    <message>
        <source>Com%1: Gerät getrennt (Adapter abgezogen?)</source>
        <translation>Com%1: dispositivo scollegato (adattatore staccato?)</translation>
    </message>
    <message>
        <source>Das Protokoll konnte nicht gespeichert werden:
%1</source>
        <translation>Impossibile salvare il protocollo:
%1</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>File o cartella inesistente</translation>
    </message>
    <message>
        <source>kein Ordner</source>
        <translation>Non è una cartella</translation>
    </message>
    <message>
        <source>ist ein Ordner</source>
        <translation>È una cartella</translation>
    </message>
    <message>
        <source>ist schon vorhanden</source>
        <translation>Il file esiste già</translation>
    </message>
    <message>
        <source>kein Platz mehr auf dem Datenträger</source>
        <translation>Spazio esaurito sul dispositivo</translation>
    </message>
    <message>
        <source>Speicherplatz-Kontingent überschritten</source>
        <translation>Quota del disco superata</translation>
    </message>
    <message>
        <source>Dateisystem nur lesbar</source>
        <translation>File system di sola lettura</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>Nome del file troppo lungo</translation>
    </message>
    <message>
        <source>zu viele symbolische Verknüpfungen</source>
        <translation>Troppi livelli di collegamenti simbolici</translation>
    </message>
    <message>
        <source>zu viele offene Dateien</source>
        <translation>Troppi file aperti</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Tempo scaduto</translation>
    </message>
    <message>
        <source>Ressource vorübergehend nicht verfügbar</source>
        <translation>Risorsa temporaneamente non disponibile</translation>
    </message>
    <message>
        <source>unterbrochen</source>
        <translation>Interrotto</translation>
    </message>
    <message>
        <source>nicht genug Speicher</source>
        <translation>Memoria insufficiente</translation>
    </message>
    <message>
        <source>ungültiges Argument</source>
        <translation>Argomento non valido</translation>
    </message>
    <message>
        <source>über Dateisystemgrenzen nicht möglich</source>
        <translation>Non possibile tra file system diversi</translation>
    </message>
    <message>
        <source>WARNING: sample %1 ist definiert in Kategorie Fixnachrichten, wird aber nicht verwendet!</source>
        <translation>ATTENZIONE: il campione %1 è definito nella categoria messaggi fissi ma non viene usato!</translation>
    </message>
    <message>
        <source>Info: %1 A-ALaw Samples verbrauchen %2 bytes von %3 (%4%)</source>
        <translation>Info: %1 campioni A-law occupano %2 byte su %3 (%4%)</translation>
    </message>
    <message>
        <source>Info: %1 Fixnachrichten (Laenge: %2) verbrauchen %3 bytes von %4 (%5%)</source>
        <translation>Info: %1 messaggi fissi (lunghezza: %2) occupano %3 byte su %4 (%5%)</translation>
    </message>
    <message>
        <source>Anrufliste Eingang%1</source>
        <translation>Lista chiamate ingresso %1</translation>
    </message>
    <message>
        <source>Die Liste ist voll: sie hat Platz für höchstens 10 Einträge.</source>
        <translation>La lista è piena: può contenere al massimo 10 voci.</translation>
    </message>
    <message>
        <source>Alarmtext Eingang%1</source>
        <translation>Messaggio di allarme ingresso %1</translation>
    </message>
    <message>
        <source>Verwendet: %1/%2</source>
        <translation>Usati: %1/%2</translation>
    </message>
    <message>
        <source>Anrufliste für Eingang%1</source>
        <translation>Lista chiamate per l&apos;ingresso %1</translation>
    </message>
    <message>
        <source>Ausgang 1 aus (oeffnet)</source>
        <translation>Uscita 1 off (apre)</translation>
    </message>
    <message>
        <source>Ausgang 1 ein (schliesst)</source>
        <translation>Uscita 1 on (chiude)</translation>
    </message>
    <message>
        <source>Ausgang 1 wechselt</source>
        <translation>L&apos;uscita 1 commuta</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 1</source>
        <translation>L&apos;uscita 1 dà l&apos;impulso 1</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 2</source>
        <translation>L&apos;uscita 1 dà l&apos;impulso 2</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 3</source>
        <translation>L&apos;uscita 1 dà l&apos;impulso 3</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 4</source>
        <translation>L&apos;uscita 1 dà l&apos;impulso 4</translation>
    </message>
    <message>
        <source>Status von Ausgang 1 wird abgefragt</source>
        <translation>Viene interrogato lo stato dell&apos;uscita 1</translation>
    </message>
    <message>
        <source>Ausgang 2 aus (oeffnet)</source>
        <translation>Uscita 2 off (apre)</translation>
    </message>
    <message>
        <source>Ausgang 2 ein (schliesst)</source>
        <translation>Uscita 2 on (chiude)</translation>
    </message>
    <message>
        <source>Ausgang 2 wechselt</source>
        <translation>L&apos;uscita 2 commuta</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 1</source>
        <translation>L&apos;uscita 2 dà l&apos;impulso 1</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 2</source>
        <translation>L&apos;uscita 2 dà l&apos;impulso 2</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 3</source>
        <translation>L&apos;uscita 2 dà l&apos;impulso 3</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 4</source>
        <translation>L&apos;uscita 2 dà l&apos;impulso 4</translation>
    </message>
    <message>
        <source>Status von Ausgang 2 wird abgefragt</source>
        <translation>Viene interrogato lo stato dell&apos;uscita 2</translation>
    </message>
    <message>
        <source>Gerät wird komplett abgeschaltet</source>
        <translation>L&apos;apparecchio viene disattivato completamente</translation>
    </message>
    <message>
        <source>alle Alarmeingänge werden abgeschaltet</source>
        <translation>Tutti gli ingressi di allarme vengono disattivati</translation>
    </message>
    <message>
        <source>Alarmeingang 1 wird abgeschaltet</source>
        <translation>L&apos;ingresso di allarme 1 viene disattivato</translation>
    </message>
    <message>
        <source>Alarmeingang 2 wird abgeschaltet</source>
        <translation>L&apos;ingresso di allarme 2 viene disattivato</translation>
    </message>
    <message>
        <source>alle Alarmeingänge werden eingeschaltet</source>
        <translation>Tutti gli ingressi di allarme vengono attivati</translation>
    </message>
    <message>
        <source>Alarmeingang 1 wird eingeschaltet</source>
        <translation>L&apos;ingresso di allarme 1 viene attivato</translation>
    </message>
    <message>
        <source>Alarmeingang 2 wird eingeschaltet</source>
        <translation>L&apos;ingresso di allarme 2 viene attivato</translation>
    </message>
    <message>
        <source>Status Alarm 1 wird abgefragt</source>
        <translation>Viene interrogato lo stato dell&apos;allarme 1</translation>
    </message>
    <message>
        <source>Status Alarm 2 wird abgefragt</source>
        <translation>Viene interrogato lo stato dell&apos;allarme 2</translation>
    </message>
    <message>
        <source>Alarmabschaltung bei Alarmierung</source>
        <translation>Allarme disattivato durante la chiamata di allarme</translation>
    </message>
    <message>
        <source>ausgehender Ruf angenommen</source>
        <translation>chiamata in uscita accettata</translation>
    </message>
    <message>
        <source>ausgehender Ruf nicht angenommen</source>
        <translation>chiamata in uscita non accettata</translation>
    </message>
    <message>
        <source>Alarmbenachrichtung Alarmeingang %1</source>
        <translation>Notifica di allarme, ingresso di allarme %1</translation>
    </message>
    <message>
        <source>eingehender Ruf angenommen</source>
        <translation>chiamata in arrivo accettata</translation>
    </message>
    <message>
        <source>administrativer Anruf</source>
        <translation>Chiamata amministrativa</translation>
    </message>
    <message>
        <source>Die Logfunktion wird in späteren Firmware Versionen verfügbar sein.</source>
        <translation>La funzione di registro sarà disponibile nelle prossime versioni del firmware.</translation>
    </message>
    <message>
        <source>Sollen alle vorhandenen Log-Einträge im Varnex wirklich gelöscht werden?</source>
        <translation>Eliminare davvero tutte le voci di registro nel Varnex?</translation>
    </message>
    <message>
        <source>Logbuch Einträge wurden erfolgreich gelöscht!</source>
        <translation>Le voci di registro sono state eliminate.</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(vuoto)</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Wert %1</source>
        <translation>valore %1</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>sì</translation>
    </message>
    <message>
        <source>ja (Wert %1)</source>
        <translation>sì (valore %1)</translation>
    </message>
    <message>
        <source>sofort alarmieren</source>
        <translation>allarme immediato</translation>
    </message>
    <message>
        <source>nach 5 sek. alarmieren</source>
        <translation>allarme dopo 5 s</translation>
    </message>
    <message>
        <source>nach 10 sek. alarmieren</source>
        <translation>allarme dopo 10 s</translation>
    </message>
    <message>
        <source>nach 20 sek. alarmieren</source>
        <translation>allarme dopo 20 s</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>Ausgang wechselt</source>
        <translation>l&apos;uscita commuta</translation>
    </message>
    <message>
        <source>Ausgang %1 geht an</source>
        <translation>l&apos;uscita %1 va on</translation>
    </message>
    <message>
        <source>Ausgang %1 geht aus</source>
        <translation>l&apos;uscita %1 va off</translation>
    </message>
    <message>
        <source>Ausgang gibt Impuls von %1 ms</source>
        <translation>impulso sull&apos;uscita di %1 ms</translation>
    </message>
    <message>
        <source>Ausgang gibt Impuls (Wert %1)</source>
        <translation>impulso sull&apos;uscita (valore %1)</translation>
    </message>
    <message>
        <source>reservierte Bytes %1–%2</source>
        <translation>byte riservati %1–%2</translation>
    </message>
    <message>
        <source>%1 verschieden</source>
        <translation>%1 diversi</translation>
    </message>
    <message>
        <source>Geräterufnummer (MSN)</source>
        <translation>Numero dell&apos;apparecchio (MSN)</translation>
    </message>
    <message>
        <source>Ländercode</source>
        <translation>Prefisso internazionale del paese</translation>
    </message>
    <message>
        <source>Internat. Vorwahl Prefix</source>
        <translation>Prefisso per chiamate internazionali</translation>
    </message>
    <message>
        <source>Nationale Vorwahl</source>
        <translation>Prefisso nazionale</translation>
    </message>
    <message>
        <source>Amtsholung</source>
        <translation>Prefisso linea esterna</translation>
    </message>
    <message>
        <source>Nebenstelle</source>
        <translation>Interno (dietro un centralino)</translation>
    </message>
    <message>
        <source>Im Alarmfall belegte ISDN Leitungen freimachen</source>
        <translation>In caso di allarme libera le linee ISDN occupate</translation>
    </message>
    <message>
        <source>Nach Stromausfall Alarmlisten benachrichtigen</source>
        <translation>Avvisa le liste chiamate dopo un&apos;interruzione di corrente</translation>
    </message>
    <message>
        <source>Klingeldauer</source>
        <translation>Durata dello squillo</translation>
    </message>
    <message>
        <source>%1 Sekunden</source>
        <translation>%1 secondi</translation>
    </message>
    <message>
        <source>Beliebige Anrufer per DTMF-Code</source>
        <translation>Qualsiasi chiamante con codice DTMF</translation>
    </message>
    <message>
        <source>DTMF-Code</source>
        <translation>Codice DTMF</translation>
    </message>
    <message>
        <source>%1: Schaltausgang</source>
        <translation>%1: uscita di comando</translation>
    </message>
    <message>
        <source>keinen</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>Ausgang1</source>
        <translation>Uscita 1</translation>
    </message>
    <message>
        <source>Ausgang2</source>
        <translation>Uscita 2</translation>
    </message>
    <message>
        <source>Ausgang1+2</source>
        <translation>Uscita 1+2</translation>
    </message>
    <message>
        <source>Alarmeingang %1</source>
        <translation>Ingresso di allarme %1</translation>
    </message>
    <message>
        <source>Bytes %1</source>
        <translation>byte %1</translation>
    </message>
    <message>
        <source>%1 %2, aktiv</source>
        <translation>%1 %2, attivo</translation>
    </message>
    <message>
        <source>%1 %2, nicht aktiv</source>
        <translation>%1 %2, non attivo</translation>
    </message>
    <message>
        <source>Platz %1</source>
        <translation>posizione %1</translation>
    </message>
    <message>
        <source>%1: Name</source>
        <translation>%1: nome</translation>
    </message>
    <message>
        <source>%1: Rufnummer</source>
        <translation>%1: numero</translation>
    </message>
    <message>
        <source>%1: aktiv</source>
        <translation>%1: attivo</translation>
    </message>
    <message>
        <source>(entfernt)</source>
        <translation>(rimosso)</translation>
    </message>
    <message>
        <source>%1: Auslösung</source>
        <translation>%1: scatta con</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>Öffner</source>
        <translation>contatto NC (apre)</translation>
    </message>
    <message>
        <source>Schliesser</source>
        <translation>contatto NA (chiude)</translation>
    </message>
    <message>
        <source>%1: Verzögerung</source>
        <translation>%1: ritardo</translation>
    </message>
    <message>
        <source>%1: Anrufliste bis zum Ende durchlaufen</source>
        <translation>%1: percorri la lista chiamate fino alla fine</translation>
    </message>
    <message>
        <source>%1: Durchläufe</source>
        <translation>%1: ripetizioni</translation>
    </message>
    <message>
        <source>%1: Anrufliste</source>
        <translation>%1: lista chiamate</translation>
    </message>
    <message>
        <source>Codes %1</source>
        <translation>codici %1</translation>
    </message>
    <message>
        <source>%1: Alarmtext</source>
        <translation>%1: messaggio di allarme</translation>
    </message>
    <message>
        <source>Schaltausgang %1</source>
        <translation>Uscita di comando %1</translation>
    </message>
    <message>
        <source>%1: MSN</source>
        <translation>%1: MSN</translation>
    </message>
    <message>
        <source>Aktion %1, Parameter %2</source>
        <translation>azione %1, parametro %2</translation>
    </message>
    <message>
        <source>%1: Aktion</source>
        <translation>%1: azione</translation>
    </message>
    <message>
        <source>Die Vorlage hat %1 Zeilen; gebraucht werden mindestens %2.</source>
        <translation>Il modello ha %1 righe; ne servono almeno %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; kann nicht geschrieben werden:<byte value="xd"/>
%2</source>
        <translation>Impossibile scrivere &apos;%1&apos;:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos;: %2</source>
        <translation>File &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos; nicht gefunden.</source>
        <translation>File &apos;%1&apos; non trovato.</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos; kann nicht gelesen werden:<byte value="xd"/>
%2</source>
        <translation>Impossibile leggere il file &apos;%1&apos;:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Der Update-Server &apos;%1&apos; (Einstellung %2) ist kein gültiger Rechnername.</source>
        <translation>Il server di aggiornamento &apos;%1&apos; (impostazione %2) non è un nome host valido.</translation>
    </message>
    <message>
        <source>Adresse des Update-Servers (Rechnername, ggf. mit Port, z. B. updates.example.org):</source>
        <translation>Indirizzo del server di aggiornamento (nome host, eventualmente con porta, ad es. updates.example.org):</translation>
    </message>
    <message>
        <source>Alarmeingang %1 wurde eingerichtet, Sie haben jedoch keine Teilnehmer eingetragen,<byte value="xd"/>
die im Alarmfall benachrichtigt werden sollen!</source>
        <translation>L&apos;ingresso di allarme %1 è configurato, ma non è stato inserito nessun numero<byte value="xd"/>
da avvisare in caso di allarme!</translation>
    </message>
    <message>
        <source>Alarmeingang %1 wurde eingerichtet, Sie haben jedoch keine Voice-Nachricht definiert,<byte value="xd"/>
die im Alarmfall mitgeteilt werden soll!</source>
        <translation>L&apos;ingresso di allarme %1 è configurato, ma non è stato definito nessun messaggio di allarme<byte value="xd"/>
da comunicare in caso di allarme!</translation>
    </message>
    <message>
        <source>MSN muss von der Hauptgeräte-MSN (%1) verschieden sein!</source>
        <translation>L&apos;MSN deve essere diverso dal numero dell&apos;apparecchio (%1)!</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; konnte nicht geschrieben werden:<byte value="xd"/>
%2</source>
        <translation>Non è stato possibile scrivere il file &apos;%1&apos;:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Der Report kann nicht geschrieben werden:<byte value="xd"/>
%1</source>
        <translation>Impossibile scrivere il report:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>no private folder: %1</source>
        <translation>nessuna cartella privata: %1</translation>
    </message>
    <message>
        <source>%1 hat keinen Anschluss genannt</source>
        <translation>%1 non ha indicato nessuna porta</translation>
    </message>
    <message>
        <source>%1 hat keinen Anschluss genannt: %2</source>
        <translation>%1 non ha indicato nessuna porta: %2</translation>
    </message>
    <message>
        <source>%1: unerwarteter Anschluss %2</source>
        <translation>%1: porta inattesa %2</translation>
    </message>
    <message>
        <source>Der simulierte Varnex konnte nicht gestartet werden.<byte value="xd"/>
%1</source>
        <translation>Non è stato possibile avviare il Varnex simulato.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Ausgelesen</source>
        <translation>Letta</translation>
    </message>
    <message>
        <source>Geschrieben</source>
        <translation>Scritta</translation>
    </message>
    <message>
        <source>Sicherung vor Update (PC)</source>
        <translation>Backup prima dell&apos;aggiornamento (PC)</translation>
    </message>
    <message>
        <source>Sicherung vor Update (Varnex)</source>
        <translation>Backup prima dell&apos;aggiornamento (Varnex)</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen</source>
        <translation>Verifica non riuscita</translation>
    </message>
    <message>
        <source>%1 bytes, shorter than the %2-byte header</source>
        <translation>%1 byte, meno dell&apos;intestazione di %2 byte</translation>
    </message>
    <message>
        <source>%1 bytes, but its sample directory describes %2</source>
        <translation>%1 byte, ma il suo indice dei campioni ne descrive %2</translation>
    </message>
    <message>
        <source>%1 is no voice flash image (%2); nothing was sent !</source>
        <translation>%1 non è un&apos;immagine della memoria vocale (%2); non è stato inviato nulla!</translation>
    </message>
    <message>
        <source>trying to Connect Varnex at %1</source>
        <translation>tentativo di connessione al Varnex su %1</translation>
    </message>
    <message>
        <source>Varnex found at %1</source>
        <translation>Varnex trovato su %1</translation>
    </message>
    <message>
        <source>  not connected</source>
        <translation>  non collegato</translation>
    </message>
    <message>
        <source>disconnecting Varnex ...</source>
        <translation>disconnessione dal Varnex ...</translation>
    </message>
    <message>
        <source>Varnex not connected.</source>
        <translation>Varnex non collegato.</translation>
    </message>
    <message>
        <source>Timeout on serial interface !</source>
        <translation>Timeout sull&apos;interfaccia seriale!</translation>
    </message>
    <message>
        <source>%1 is %2 bytes long; a configuration file has exactly %3 bytes.</source>
        <translation>%1 è lungo %2 byte; un file di configurazione ha esattamente %3 byte.</translation>
    </message>
    <message>
        <source>Configuration incomplete: the device sent %1 of %2 bytes.</source>
        <translation>Configurazione incompleta: l&apos;apparecchio ha inviato %1 byte su %2.</translation>
    </message>
    <message>
        <source>Error occured at Block %1</source>
        <translation>Errore al blocco %1</translation>
    </message>
    <message>
        <source>%1 could not opened (%2) ! </source>
        <translation>Impossibile aprire %1 (%2)! </translation>
    </message>
    <message>
        <source>Unexpected Error: File &apos;%1&apos; could not be opened (%2) !</source>
        <translation>Errore imprevisto: impossibile aprire il file &apos;%1&apos; (%2)!</translation>
    </message>
    <message>
        <source>%1 is no firmware file (it must begin with &apos;G&apos; and hold at least %2 bytes) !</source>
        <translation>%1 non è un file firmware (deve iniziare con &apos;G&apos; e contenere almeno %2 byte)!</translation>
    </message>
    <message>
        <source>Actual version : %1</source>
        <translation>Versione attuale: %1</translation>
    </message>
    <message>
        <source>Preparing device for firmware update ...</source>
        <translation>Preparazione dell&apos;apparecchio per l&apos;aggiornamento firmware ...</translation>
    </message>
    <message>
        <source>Firmware write prepare failed ...</source>
        <translation>Preparazione alla scrittura del firmware non riuscita ...</translation>
    </message>
    <message>
        <source>Firmware write prepare refused (0x%1) !</source>
        <translation>Preparazione alla scrittura del firmware rifiutata (0x%1)!</translation>
    </message>
    <message>
        <source>Update in Progress ...</source>
        <translation>Aggiornamento in corso ...</translation>
    </message>
    <message>
        <source>Error writing Block %1) %2,  %3</source>
        <translation>Errore di scrittura blocco %1) %2,  %3</translation>
    </message>
    <message>
        <source>Firmware Update canceled ...</source>
        <translation>Aggiornamento firmware annullato ...</translation>
    </message>
    <message>
        <source>Block %1) %2</source>
        <translation>Blocco %1) %2</translation>
    </message>
    <message>
        <source>Error while verifying firmware version!</source>
        <translation>Errore durante la verifica della versione firmware!</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Successfully updated firmware to<byte value="xd"/>
version %1 (%2 bytes/s) !</source>
        <translation><byte value="xd"/>
Firmware aggiornato correttamente alla<byte value="xd"/>
versione %1 (%2 byte/s)!</translation>
    </message>
    <message>
        <source>%1 not found !</source>
        <translation>%1 non trovato!</translation>
    </message>
    <message>
        <source>%1 could not be read (%2) !</source>
        <translation>Impossibile leggere %1 (%2)!</translation>
    </message>
    <message>
        <source>The device did not answer the version query.</source>
        <translation>L&apos;apparecchio non ha risposto alla richiesta della versione.</translation>
    </message>
    <message>
        <source>Actual Firmware Version : %1</source>
        <translation>Versione firmware attuale: %1</translation>
    </message>
    <message>
        <source>Preparing device for writing flash, please wait (max. 25s) ...</source>
        <translation>Preparazione dell&apos;apparecchio alla scrittura della flash, attendere (max. 25 s) ...</translation>
    </message>
    <message>
        <source>FlashWrite write prepare failed (no Answer to PrepareCommand...) !</source>
        <translation>Preparazione alla scrittura della flash non riuscita (nessuna risposta al comando di preparazione...)!</translation>
    </message>
    <message>
        <source>FlashWrite write prepare failed (ErrorCode : %1) !</source>
        <translation>Preparazione alla scrittura della flash non riuscita (codice di errore: %1)!</translation>
    </message>
    <message>
        <source>Prepare successfull (%1), writing block 1 ...</source>
        <translation>Preparazione riuscita (%1), scrittura del blocco 1 ...</translation>
    </message>
    <message>
        <source>Block %1 NOT written : %2</source>
        <translation>Blocco %1 NON scritto: %2</translation>
    </message>
    <message>
        <source>Error writing Block %1) wrong answer &apos;0x%2&apos;</source>
        <translation>Errore di scrittura blocco %1) risposta errata &apos;0x%2&apos;</translation>
    </message>
    <message>
        <source>Error writing Block %1) block number mismatch</source>
        <translation>Errore di scrittura blocco %1) numero di blocco non corrispondente</translation>
    </message>
    <message>
        <source>Error writing Block %1) %2</source>
        <translation>Errore di scrittura blocco %1) %2</translation>
    </message>
    <message>
        <source>Block %1 written : %2</source>
        <translation>Blocco %1 scritto: %2</translation>
    </message>
    <message>
        <source>Error writing Flash file !</source>
        <translation>Errore durante la scrittura del file flash!</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Successfully updated FlashFile (%1 bytes/s) !</source>
        <translation><byte value="xd"/>
File flash aggiornato correttamente (%1 byte/s)!</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: file inesistente</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 non è un file</translation>
    </message>
    <message>
        <source>Varnex connected at COM%1</source>
        <translation>Varnex collegato su COM%1</translation>
    </message>
    <message>
        <source>No Varnex connected !</source>
        <translation>Nessun Varnex collegato!</translation>
    </message>
</context>
<context>
    <name>varnex::Cp1252Validator</name>
    <message>
        <source>Das Zeichen „%1“ kann der Varnex nicht speichern.</source>
        <translation>Il Varnex non può memorizzare il carattere «%1».</translation>
    </message>
</context>
<context>
    <name>varnex::SelectPort</name>
    <message>
        <source>Select ComPort</source>
        <translation>Seleziona porta COM</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Es wurde keine serielle Schnittstelle gefunden.</source>
        <translation>Non è stata trovata nessuna porta seriale.</translation>
    </message>
</context>
<context>
    <name>varnex::TAdminForm</name>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Nummer:</source>
        <translation>Numero:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
</context>
<context>
    <name>varnex::TAlarmLog_Form</name>
    <message>
        <source>Alarm Logbuch</source>
        <translation>Registro allarmi</translation>
    </message>
    <message>
        <source>Button2</source>
        <translation>Button2</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>TelNo:</source>
        <translation>N. tel.:</translation>
    </message>
    <message>
        <source>Zweck:</source>
        <translation>Scopo:</translation>
    </message>
    <message>
        <source>DTMF Eingabe:</source>
        <translation>Input DTMF:</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>S&amp;chliessen</source>
        <translation>&amp;Chiudi</translation>
    </message>
    <message>
        <source>Das Alarmlog konnte nicht gespeichert werden:<byte value="xd"/>
%1</source>
        <translation>Non è stato possibile salvare il registro allarmi:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>varnex::TAlarmtext_Form</name>
    <message>
        <source>Sprachbaustein anhören</source>
        <translation>Ascolta il messaggio vocale</translation>
    </message>
    <message>
        <source>Alarmnachricht anhören</source>
        <translation>Ascolta il messaggio di allarme</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Riproduci</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>elimina</translation>
    </message>
    <message>
        <source>alle löschen</source>
        <translation>elimina tutti</translation>
    </message>
    <message>
        <source>Segment wirklich &apos;%1&apos; löschen ?</source>
        <translation>Eliminare davvero il segmento &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>%1 nicht gefunden !</source>
        <translation>%1 non trovato!</translation>
    </message>
</context>
<context>
    <name>varnex::TAnruflisten_Form</name>
    <message>
        <source> Anrufliste im Alarmfall </source>
        <translation> Lista chiamate in caso di allarme </translation>
    </message>
    <message>
        <source>In der Liste nach oben schieben</source>
        <translation>Sposta in alto nella lista</translation>
    </message>
    <message>
        <source>In der Liste nach unten schieben</source>
        <translation>Sposta in basso nella lista</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Mal durchlaufen, bis Abschaltung per DTMF erfolgt</source>
        <translation>volte, fino alla disattivazione via DTMF</translation>
    </message>
    <message>
        <source>bei Abschaltung per DTMF Anrufliste trotzdem bis zum Ende durchlaufen</source>
        <translation>percorri la lista chiamate fino alla fine anche se disattivata via DTMF</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>Benutzer Nr.%1 wirklich entfernen ?</source>
        <translation>Rimuovere davvero l&apos;utente n. %1?</translation>
    </message>
</context>
<context>
    <name>varnex::TAusgang_Form</name>
    <message>
        <source>Schaltausgang 1 </source>
        <translation>Uscita di comando 1 </translation>
    </message>
    <message>
        <source>Schaltausgang 2</source>
        <translation>Uscita di comando 2</translation>
    </message>
    <message>
        <source>MSN:</source>
        <translation>MSN:</translation>
    </message>
    <message>
        <source>Ausgang wechselt</source>
        <translation>L&apos;uscita commuta</translation>
    </message>
    <message>
        <source>Ausgang %1 geht</source>
        <translation>L&apos;uscita %1 va</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Ausgang gibt Impuls von</source>
        <translation>Impulso sull&apos;uscita di</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
</context>
<context>
    <name>varnex::TExitForm</name>
    <message>
        <source>Beenden</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
</context>
<context>
    <name>varnex::TForm1</name>
    <message>
        <source>Write Flash File</source>
        <translation>Scrivi file flash</translation>
    </message>
    <message>
        <source>ALaw-Samples</source>
        <translation>Campioni A-law</translation>
    </message>
    <message>
        <source>Play Wave</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>browse for flash.bin manually before uploading</source>
        <translation>scegli a mano il flash.bin da inviare</translation>
    </message>
    <message>
        <source>&amp;Create flash.bin</source>
        <translation>&amp;Crea flash.bin</translation>
    </message>
    <message>
        <source>&amp;Upload Flash</source>
        <translation>&amp;Invia flash</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>Varnex an Comport:</source>
        <translation>Varnex sulla porta COM:</translation>
    </message>
    <message>
        <source>&amp;Fix-Nachrichten einsehen / abspielen</source>
        <translation>Messaggi &amp;fissi: vedi / ascolta</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>A-Law FileSize : %1 bytes</source>
        <translation>Dimensione file A-Law: %1 byte</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>ignota</translation>
    </message>
</context>
<context>
    <name>varnex::TForm2</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
</context>
<context>
    <name>varnex::TMainForm</name>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Administratoren</source>
        <translation>Amministratori</translation>
    </message>
    <message>
        <source>Alarmeingänge</source>
        <translation>Ingressi di allarme</translation>
    </message>
    <message>
        <source>Schaltausgänge</source>
        <translation>Uscite di comando</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>Mit Datei &amp;vergleichen...</source>
        <translation>&amp;Confronta con file...</translation>
    </message>
    <message>
        <source>&amp;Report erstellen</source>
        <translation>Crea &amp;report</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Speichern &amp;unter    </source>
        <translation>Sal&amp;va con nome...    </translation>
    </message>
    <message>
        <source>S&amp;prache</source>
        <translation>&amp;Lingua</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;Varnex</source>
        <translation>&amp;Varnex</translation>
    </message>
    <message>
        <source>Konfiguration &amp;schreiben</source>
        <translation>&amp;Scrivi configurazione</translation>
    </message>
    <message>
        <source>&amp;Konfiguration auslesen</source>
        <translation>&amp;Leggi configurazione</translation>
    </message>
    <message>
        <source>Ve&amp;rlauf...</source>
        <translation>Cr&amp;onologia...</translation>
    </message>
    <message>
        <source>Firmware &amp;Version anzeigen</source>
        <translation>Mostra &amp;versione firmware</translation>
    </message>
    <message>
        <source>Firmware &amp;Update</source>
        <translation>Aggiornamento &amp;firmware</translation>
    </message>
    <message>
        <source>ComSchnittstelle suche&amp;n</source>
        <translation>Cerca porta &amp;COM</translation>
    </message>
    <message>
        <source>&amp;ComSchnittstelle festlegen</source>
        <translation>Imposta &amp;porta COM</translation>
    </message>
    <message>
        <source>Alarm &amp;Logbuch</source>
        <translation>&amp;Registro allarmi</translation>
    </message>
    <message>
        <source>&amp;anzeigen</source>
        <translation>&amp;Mostra</translation>
    </message>
    <message>
        <source>&amp;loeschen</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Debug &amp;Monitor</source>
        <translation>Debug &amp;Monitor</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>&amp;FAQ</source>
        <translation>&amp;FAQ</translation>
    </message>
    <message>
        <source>Internet &amp;Updates</source>
        <translation>Aggiornamenti In&amp;ternet</translation>
    </message>
    <message>
        <source>ISDN &amp;Bestellformulare</source>
        <translation>Moduli d&apos;&amp;ordine ISDN</translation>
    </message>
    <message>
        <source>Call-Deflection</source>
        <translation>Call Deflection</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>zusätzliche MSN</source>
        <translation>MSN aggiuntivo</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source> Standard </source>
        <translation> Standard </translation>
    </message>
    <message>
        <source>Geräterufnummer (MSN ohne Vorwahl):</source>
        <translation>Numero dell&apos;apparecchio (MSN senza prefisso):</translation>
    </message>
    <message>
        <source>Nebenstelle, Amtsholung:</source>
        <translation>Interno, prefisso linea esterna:</translation>
    </message>
    <message>
        <source>Im Alarmfall evtl. belegte ISDN Leitungen freimachen</source>
        <translation>In caso di allarme libera le linee ISDN occupate</translation>
    </message>
    <message>
        <source>DTMF Authentifizieurungs-Code:             *</source>
        <translation>Codice di autenticazione DTMF:      *</translation>
    </message>
    <message>
        <source> Erweitert </source>
        <translation> Avanzate </translation>
    </message>
    <message>
        <source>Ländercode:</source>
        <translation>Prefisso internazionale del paese:</translation>
    </message>
    <message>
        <source>Nationale Vorwahl:</source>
        <translation>Prefisso nazionale:</translation>
    </message>
    <message>
        <source>Internat. Vorwahl Prefix:</source>
        <translation>Prefisso per chiamate internazionali:</translation>
    </message>
    <message>
        <source>im Alarmfall maximal</source>
        <translation>in caso di allarme far squillare per max.</translation>
    </message>
    <message>
        <source>Sekunden bei</source>
        <translation>secondi</translation>
    </message>
    <message>
        <source>Teilnehmern der Anrufliste klingeln lassen</source>
        <translation>i numeri della lista chiamate</translation>
    </message>
    <message>
        <source>nach Stromausfall Alarmlisten benachrichtigen</source>
        <translation>avvisa le liste chiamate dopo un&apos;interruzione di corrente</translation>
    </message>
    <message>
        <source> Berechtigte Anrufer mit administrativen Berechtigungen: </source>
        <translation> Chiamanti con diritti di amministratore: </translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>zusätzlich Anrufe von beliebigen Rufnummern per DTMF-Authentifizierung erlauben:</source>
        <translation>consenti anche chiamate da qualsiasi numero con autenticazione DTMF:</translation>
    </message>
    <message>
        <source>DTMF-Code:     *</source>
        <translation>Codice DTMF:     *</translation>
    </message>
    <message>
        <source> Alarmeingang 1 </source>
        <translation> Ingresso di allarme 1 </translation>
    </message>
    <message>
        <source> Alarmeingang 2</source>
        <translation> Ingresso di allarme 2</translation>
    </message>
    <message>
        <source>Alarmeingang schaltet bei Ereignis:</source>
        <translation>L&apos;ingresso di allarme scatta con:</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>Öffner</source>
        <translation>contatto NC (apre)</translation>
    </message>
    <message>
        <source>Schliesser</source>
        <translation>contatto NA (chiude)</translation>
    </message>
    <message>
        <source> Verzögerung nach Ereignis:</source>
        <translation> Ritardo dopo l&apos;evento:</translation>
    </message>
    <message>
        <source>sofort alarmieren</source>
        <translation>allarme immediato</translation>
    </message>
    <message>
        <source>nach 5 sek. alarmieren</source>
        <translation>allarme dopo 5 s</translation>
    </message>
    <message>
        <source>nach 10 sek. alarmieren</source>
        <translation>allarme dopo 10 s</translation>
    </message>
    <message>
        <source>nach 20 sek. alarmieren</source>
        <translation>allarme dopo 20 s</translation>
    </message>
    <message>
        <source>Im Alarmfall Schaltausgang schalten:</source>
        <translation>Uscita di comando in caso di allarme:</translation>
    </message>
    <message>
        <source>keinen</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>Ausgang1</source>
        <translation>Uscita 1</translation>
    </message>
    <message>
        <source>Ausgang2</source>
        <translation>Uscita 2</translation>
    </message>
    <message>
        <source>Ausgang1+2</source>
        <translation>Uscita 1+2</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Lista chiamate</translation>
    </message>
    <message>
        <source>Alarmtext</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Alarmtext:</source>
        <translation>Messaggio di allarme:</translation>
    </message>
    <message>
        <source>Alle Administratoren können bei Anruf auf die Geräterufnummer die Schaltausgänge mit folgenden</source>
        <translation>Ogni amministratore che chiama il numero dell&apos;apparecchio può comandare le uscite con i seguenti</translation>
    </message>
    <message>
        <source> DTMF Kommandos bedienen:</source>
        <translation> comandi DTMF:</translation>
    </message>
    <message>
        <source>DTMF-Kommando</source>
        <translation>Comando DTMF</translation>
    </message>
    <message>
        <source>Funktion</source>
        <translation>Funzione</translation>
    </message>
    <message>
        <source>&amp;Erweitert</source>
        <translation>&amp;Avanzate</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>E&amp;sporta</translation>
    </message>
    <message>
        <source>&amp;HTML</source>
        <translation>&amp;HTML</translation>
    </message>
    <message>
        <source>&amp;Textdatei</source>
        <translation>File di &amp;testo</translation>
    </message>
    <message>
        <source>Alle Administratoren können bei Anruf auf die Geräterufnummer %1</source>
        <translation>Ogni amministratore che chiama il numero dell&apos;apparecchio %1 può comandare le uscite con i seguenti</translation>
    </message>
    <message>
        <source>Die Konfiguration%1wurde geändert.<byte value="xd"/>
Sollen die Änderungen gespeichert werden ?</source>
        <translation>La configurazione%1è stata modificata.<byte value="xd"/>
Salvare le modifiche?</translation>
    </message>
    <message>
        <source>Benutzer Nr.%1 wirklich entfernen?</source>
        <translation>Rimuovere davvero l&apos;utente n. %1?</translation>
    </message>
    <message>
        <source>Varnex gefunden an Com%1!</source>
        <translation>Varnex trovato su COM%1!</translation>
    </message>
    <message>
        <source>Die Konfiguration konnte nicht gespeichert werden:<byte value="xd"/>
%1</source>
        <translation>Non è stato possibile salvare la configurazione:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Die Datei ist %1 Bytes lang, eine Varnex-Konfiguration %2 Bytes.</source>
        <translation>Il file è lungo %1 byte, una configurazione Varnex %2 byte.</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; ist keine Varnex-Konfiguration und wird nicht geöffnet.<byte value="xd"/>
%2</source>
        <translation>Il file &apos;%1&apos; non è una configurazione Varnex e non viene aperto.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; ist keine Varnex-Konfiguration.<byte value="xd"/>
%2</source>
        <translation>Il file &apos;%1&apos; non è una configurazione Varnex.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>%1 could not be created!</source>
        <translation>Impossibile creare %1!</translation>
    </message>
    <message>
        <source>In den Arbeitsordner &apos;%1&apos; kann nicht geschrieben werden (%2).<byte value="xd"/>
Protokolle, Sicherungen und Formulare werden nicht gespeichert.</source>
        <translation>Impossibile scrivere nella cartella di lavoro &apos;%1&apos; (%2).<byte value="xd"/>
Registri, backup e moduli non verranno salvati.</translation>
    </message>
    <message>
        <source>CRITICAL ERROR: IniFile (&apos;%1&apos;) not found!</source>
        <translation>ERRORE CRITICO: file INI (&apos;%1&apos;) non trovato!</translation>
    </message>
    <message>
        <source>Firmware Version : %1.%2
<byte value="xd"/></source>
        <translation>Versione firmware: %1.%2
<byte value="xd"/></translation>
    </message>
</context>
<context>
    <name>varnex::TPhoneListGrid</name>
    <message>
        <source>Nr.</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Telefonnummer</source>
        <translation>Numero di telefono</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>Nuovo</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>varnex::TUnterschiede_Form</name>
    <message>
        <source>Unterschiede</source>
        <translation>Differenze</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>Von: %1</source>
        <translation>Da: %1</translation>
    </message>
    <message>
        <source>Nach: %1</source>
        <translation>A: %1</translation>
    </message>
    <message>
        <source>Keine Unterschiede.</source>
        <translation>Nessuna differenza.</translation>
    </message>
    <message>
        <source>Konfiguration im Fenster</source>
        <translation>Configurazione nella finestra</translation>
    </message>
</context>
<context>
    <name>varnex::TVerlauf_Form</name>
    <message>
        <source>Verlauf</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Azione</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>MSN</source>
        <translation>MSN</translation>
    </message>
    <message>
        <source>Geprüft</source>
        <translation>Verificato</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>sì</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>&amp;Vergleichen</source>
        <translation>&amp;Confronta</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>Verlauf: %1, %2</source>
        <translation>Cronologia: %1, %2</translation>
    </message>
    <message>
        <source>Die Konfiguration dieses Eintrags kann nicht gelesen werden:<byte value="xd"/>
%1</source>
        <translation>Impossibile leggere la configurazione di questa voce:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>varnex::TZptDiagMainForm</name>
    <message>
        <source>Manuelle Steuerung</source>
        <translation>Controllo manuale</translation>
    </message>
    <message>
        <source>Varnex - Diagnose</source>
        <translation>Varnex - Diagnostica</translation>
    </message>
    <message>
        <source>S&amp;peichern</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Gerät automatisch &amp;Suchen</source>
        <translation>Cerca &amp;automaticamente</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Send ENQ</source>
        <translation>Invia ENQ</translation>
    </message>
    <message>
        <source>Send END</source>
        <translation>Invia END</translation>
    </message>
    <message>
        <source>GetVersionInfo</source>
        <translation>GetVersionInfo</translation>
    </message>
    <message>
        <source>Logging Mode</source>
        <translation>Modo log</translation>
    </message>
    <message>
        <source>aktuell : geöffnet</source>
        <translation>ora: aperta</translation>
    </message>
    <message>
        <source>aktuell : geschlossen</source>
        <translation>ora: chiusa</translation>
    </message>
</context>
<context>
    <name>varnex::Tcomport_seach_form</name>
    <message>
        <source>Com1</source>
        <translation>Com1</translation>
    </message>
</context>
<context>
    <name>varnex::Tfixmsg_form</name>
    <message>
        <source>FixNachrichten Testen anzeigen</source>
        <translation>Messaggi fissi: visualizza e prova</translation>
    </message>
    <message>
        <source>Play Wave</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Fixnachricht</source>
        <translation>Messaggio fisso</translation>
    </message>
    <message>
        <source>C-Syntax Fixnachricht</source>
        <translation>Messaggio fisso in sintassi C</translation>
    </message>
    <message>
        <source>Fix Nachricht :</source>
        <translation>Messaggio fisso:</translation>
    </message>
    <message>
        <source>Bitte wählen...</source>
        <translation>Scegliere...</translation>
    </message>
    <message>
        <source>FixNachricht %1</source>
        <translation>Messaggio fisso %1</translation>
    </message>
</context>
<context>
    <name>varnex::Tsound_splash_form</name>
    <message>
        <source>Wiedergabe läuft, bitte warten...</source>
        <translation>Riproduzione in corso, attendere...</translation>
    </message>
</context>
<context>
    <name>varnex::Ttransfer_form</name>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Chiudi</translation>
    </message>
</context>
</TS>
