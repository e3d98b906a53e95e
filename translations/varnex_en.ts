<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Host</name>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Zugriff aktuell auf den Varnex aktivieren</source>
        <translation>Allow access to the Varnex now</translation>
    </message>
    <message>
        <source>Diese Telefonnummer im Alarmfall anrufen</source>
        <translation>Call this number on an alarm</translation>
    </message>
    <message>
        <source>Sie haben nicht alle benötigten Felder eingetragen !</source>
        <translation>You have not filled in all required fields!</translation>
    </message>
    <message>
        <source>Varnex - Error</source>
        <translation>Varnex - Error</translation>
    </message>
    <message>
        <source>Alarmlog speichern</source>
        <translation>Save alarm log</translation>
    </message>
    <message>
        <source>Alarmlog|*.txt</source>
        <translation>Alarm log|*.txt</translation>
    </message>
    <message>
        <source> Alarmnachricht zusammenstellen </source>
        <translation> Compose the alarm message </translation>
    </message>
    <message>
        <source>Alarm Nachricht komplett löschen ?</source>
        <translation>Delete the whole alarm message?</translation>
    </message>
    <message>
        <source>Schaltausgänge</source>
        <translation>Switch outputs</translation>
    </message>
    <message>
        <source>Bei Anruf von einem eingetragenen Administrator wird folgender Vorgang ausgelöst:</source>
        <translation>A call from a listed administrator triggers the following action:</translation>
    </message>
    <message>
        <source>Daten auf PC speichern und Varnex programmieren</source>
        <translation>Save the data on the PC and program the Varnex</translation>
    </message>
    <message>
        <source>Daten nur auf PC schreiben</source>
        <translation>Save the data on the PC only</translation>
    </message>
    <message>
        <source>Beenden ohne zu speichern</source>
        <translation>Exit without saving</translation>
    </message>
    <message>
        <source>Varnex Config|*.vnx;*.zpt</source>
        <translation>Varnex configuration|*.vnx;*.zpt</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Mit Datei vergleichen</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Varnex - Information</source>
        <translation>Varnex - Information</translation>
    </message>
    <message>
        <source>Der Varnex führt gerade ein ISDN Telefonat.
<byte value="xd"/>Soll die Verbindung ggf. getrennt werden?</source>
        <translation>The Varnex is on an ISDN call right now.
<byte value="xd"/>Should the call be ended if need be?</translation>
    </message>
    <message>
        <source>Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen.
<byte value="xd"/>Soll der Varnex automatisch gesucht werden?</source>
        <translation>You have not chosen a COM port, or the Varnex is not connected.
<byte value="xd"/>Should the Varnex be searched for automatically?</translation>
    </message>
    <message>
        <source>Varnex wurde nicht gefunden !<byte value="xd"/>
Prüfen Sie, ob das serielle Kabel korrekt angeschlossen ist und<byte value="xd"/>
das Gerät am ISDN-NTBA angeschlossen ist...<byte value="xd"/>
Suche wiederholen ?</source>
        <translation>The Varnex was not found!<byte value="xd"/>
Check that the serial cable is connected properly and<byte value="xd"/>
that the device is connected to the ISDN NT...<byte value="xd"/>
Search again?</translation>
    </message>
    <message>
        <source>Wollen Sie die aktuellen Software-Einstellungen in den Varnex übertragen?</source>
        <translation>Do you want to transfer the current settings into the Varnex?</translation>
    </message>
    <message>
        <source>Wollen Sie den Varnex auslesen und die aktuellen Software-Einstellungen überschreiben</source>
        <translation>Do you want to read the Varnex and overwrite the current settings?</translation>
    </message>
    <message>
        <source>get_version_info failed!</source>
        <translation>get_version_info failed!</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>Firmware Binary File|*.bin</source>
        <translation>Firmware Binary File|*.bin</translation>
    </message>
    <message>
        <source>Wollen Sie eine neue Konfiguration anlegen und Ihre aktuellen Einstellungen überschreiben?</source>
        <translation>Do you want to create a new configuration and overwrite your current settings?</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Die Adresse konnte nicht im Browser geöffnet werden.</source>
        <translation>The address could not be opened in the browser.</translation>
    </message>
    <message>
        <source>Bitte öffnen Sie sie von Hand:</source>
        <translation>Please open it by hand:</translation>
    </message>
    <message>
        <source>Die Datei gibt es nicht:</source>
        <translation>The file does not exist:</translation>
    </message>
    <message>
        <source>Der Desktop konnte die Datei nicht öffnen.</source>
        <translation>The desktop could not open the file.</translation>
    </message>
    <message>
        <source>Wrong FileSize!</source>
        <translation>Wrong FileSize!</translation>
    </message>
    <message>
        <source>Firmware nochmal schreiben ?</source>
        <translation>Write the firmware again?</translation>
    </message>
    <message>
        <source>C-Header File|*.h</source>
        <translation>C header file|*.h</translation>
    </message>
    <message>
        <source>Textfile|*.txt</source>
        <translation>Text file|*.txt</translation>
    </message>
    <message>
        <source>Sie müssen dem Varnex eine MSN zuweisen!</source>
        <translation>You must give the Varnex an MSN!</translation>
    </message>
    <message>
        <source>Der Nebenstellenbetrieb muss nur zur Amtsholung angegeben werden!</source>
        <translation>Behind a PBX, the outside line prefix must be given!</translation>
    </message>
    <message>
        <source>Sie haben keinen DTMF Code angegeben!</source>
        <translation>You have not given a DTMF code!</translation>
    </message>
    <message>
        <source>Sie haben weder einen Administrator eingetragen, noch sind beliebige Anrufer zugelassen!<byte value="xd"/>
Das Gerät kann somit nicht per Telefon gesteuert werden!</source>
        <translation>You have entered no administrator, and calls from any number are not allowed!<byte value="xd"/>
So the device cannot be controlled by phone!</translation>
    </message>
    <message>
        <source>Eine MSN darf nicht zweimal fuer diesen Zweck vergeben sein!</source>
        <translation>An MSN must not be given twice for this purpose!</translation>
    </message>
    <message>
        <source>Dieser PC hat keine Tonausgabe: die Ansagen können hier nicht abgespielt werden.</source>
        <translation>This PC has no sound output: the prompts cannot be played here.</translation>
    </message>
    <message>
        <source>Nicht verwendbare Schnittstellen:</source>
        <translation>Ports that cannot be used:</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Gerät oder Ressource belegt</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Gerätedatei nicht vorhanden</source>
        <translation>No such device file</translation>
    </message>
    <message>
        <source>Gerät nicht mehr vorhanden</source>
        <translation>Device no longer present</translation>
    </message>
    <message>
        <source>Gerät nicht erreichbar</source>
        <translation>Device not reachable</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>keine serielle Schnittstelle (kein Terminal)</source>
        <translation>not a serial port (not a terminal)</translation>
    </message>
    <message>
        <source>%1 (Fehler %2)</source>
        <translation>%1 (error %2)</translation>
    </message>
    <message>
        <source>Die Schnittstelle wird von einem anderen Programm benutzt.</source>
        <translation>The port is in use by another program.</translation>
    </message>
    <message>
        <source>Die Schnittstelle wird von einem anderen Programm benutzt: %1.</source>
        <translation>The port is in use by another program: %1.</translation>
    </message>
    <message>
        <source>Auf diesem Rechner läuft %1, das USB-Seriell-Adapter gern für sich belegt.</source>
        <translation>%1 is running on this computer, and it likes to take USB serial adapters for itself.</translation>
    </message>
    <message>
        <source>Programme anderer Benutzer kann dieser Benutzer nicht sehen.</source>
        <translation>This user cannot see the programs of other users.</translation>
    </message>
    <message>
        <source>Keine Berechtigung für diese Schnittstelle.</source>
        <translation>No permission for this port.</translation>
    </message>
    <message>
        <source>Der Benutzer muss Mitglied der Gruppe &quot;%1&quot; sein (sudo usermod -aG %1 $USER, danach neu anmelden).</source>
        <translation>The user must be a member of the group &quot;%1&quot; (sudo usermod -aG %1 $USER, then log in again).</translation>
    </message>
    <message>
        <source>Die Gerätedatei gehört &quot;%1&quot;, Gruppe &quot;%2&quot;, Rechte %3; ein Administrator muss sie freigeben (udev-Regel).</source>
        <translation>The device file belongs to &quot;%1&quot;, group &quot;%2&quot;, mode %3; an administrator must grant access to it (udev rule).</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?).</source>
        <translation>The device is not present (adapter not plugged in?).</translation>
    </message>
    <message>
        <source>Hinter diesem Anschluss antwortet keine Schnittstelle.</source>
        <translation>No serial interface answers behind this port.</translation>
    </message>
    <message>
        <source>Der alte Verlauf in %1 kann nicht übernommen werden: %2</source>
        <translation>The old history in %1 cannot be taken over: %2</translation>
    </message>
    <message>
        <source>%1 Einträge des alten Verlaufs in %2 waren nicht lesbar und bleiben dort.</source>
        <translation>%1 entries of the old history in %2 could not be read and stay there.</translation>
    </message>
    <message>
        <source>Der alte Verlauf in %1 ist nach %2 übernommen; der alte Ordner bleibt stehen: %3</source>
        <translation>The old history in %1 has been taken over into %2; the old folder stays: %3</translation>
    </message>
    <message>
        <source>kein persönlicher Ordner (HOME) für den Verlauf</source>
        <translation>no home folder (HOME) for the history</translation>
    </message>
    <message>
        <source>ist kein Ordner (Verknüpfung?)</source>
        <translation>is not a folder (a link?)</translation>
    </message>
    <message>
        <source>gehört einem anderen Benutzer (uid %1)</source>
        <translation>belongs to another user (uid %1)</translation>
    </message>
    <message>
        <source>Verlauf: %1: %2</source>
        <translation>History: %1: %2</translation>
    </message>
    <message>
        <source>Es gibt keinen persönlichen Ordner (HOME) für den Ordner varnex.</source>
        <translation>There is no home folder (HOME) for the folder varnex.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;%1&apos; kann nicht angelegt werden: %2</source>
        <translation>The folder &apos;%1&apos; cannot be created: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein eigener Ordner.</source>
        <translation>&apos;%1&apos; is not a folder of this user.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;%1&apos; kann nicht privat gemacht werden: %2</source>
        <translation>The folder &apos;%1&apos; cannot be made private: %2</translation>
    </message>
    <message>
        <source>keine Gerätedatei</source>
        <translation>no device file</translation>
    </message>
    <message>
        <source>keine freie COM-Nummer in der Port-Liste</source>
        <translation>no free COM number in the port list</translation>
    </message>
    <message>
        <source>ein symbolischer Link</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>nicht lesbar: %1</source>
        <translation>unreadable: %1</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>größer als %1 Bytes</source>
        <translation>larger than %1 bytes</translation>
    </message>
    <message>
        <source>%1 ist keine serielle Schnittstelle</source>
        <translation>%1 is not a serial port</translation>
    </message>
    <message>
        <source>%1 ist die Systemkonsole und wird nicht geöffnet.</source>
        <translation>%1 is the system console and is not opened.</translation>
    </message>
    <message>
        <source>%1 ist eine virtuelle Konsole und wird nicht geöffnet.</source>
        <translation>%1 is a virtual console and is not opened.</translation>
    </message>
    <message>
        <source>%1: kein UART hinter diesem Anschluss (sysfs type 0), er wird nicht geöffnet.</source>
        <translation>%1: no UART behind this port (sysfs type 0); it is not opened.</translation>
    </message>
    <message>
        <source>%1: die Sperrdatei %2 ist %3 und kann nicht beurteilt werden; die Schnittstelle wird nicht geöffnet. Ein Administrator kann die Sperrdatei entfernen, wenn kein Programm die Schnittstelle benutzt.</source>
        <translation>%1: the lock file %2 is %3 and cannot be judged; the port is not opened. An administrator can remove the lock file when no program uses the port.</translation>
    </message>
    <message>
        <source>%1: %2. Die Schnittstelle wird von einem anderen Programm benutzt: %3, Sperrdatei %4.</source>
        <translation>%1: %2. The port is in use by another program: %3, lock file %4.</translation>
    </message>
    <message>
        <source>Kein Programmordner: Weder VARNEX_HOME noch XDG_DATA_HOME noch HOME ist gesetzt.</source>
        <translation>No program folder: none of VARNEX_HOME, XDG_DATA_HOME and HOME is set.</translation>
    </message>
    <message>
        <source>Sie müssen einen ComPort festlegen ! </source>
        <translation>You must choose a COM port! </translation>
    </message>
    <message>
        <source>Could not connect to ComPort !</source>
        <translation>Could not connect to ComPort !</translation>
    </message>
    <message>
        <source>No answer from device !</source>
        <translation>No answer from device !</translation>
    </message>
    <message>
        <source>Der Varnex führt gerade ein ISDN-Telefonat.<byte value="xd"/>
Bitte versuchen Sie es zu einen späteren Zeitpunkt noch einmal.</source>
        <translation>The Varnex is on an ISDN call right now.<byte value="xd"/>
Please try again later.</translation>
    </message>
    <message>
        <source>Geprüft: die Konfiguration im Varnex stimmt überein.</source>
        <translation>Verified: the configuration in the Varnex matches.</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen: die Konfiguration im Varnex weicht ab:</source>
        <translation>Verification failed: the configuration in the Varnex differs:</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen: die Konfiguration konnte nicht zurückgelesen werden.</source>
        <translation>Verification failed: the configuration could not be read back.</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht mehr erreichbar: die serielle Leitung wurde getrennt (Adapter abgezogen?).</source>
        <translation>The device can no longer be reached: the serial line was disconnected (adapter unplugged?).</translation>
    </message>
    <message>
        <source>Das Senden an das Gerät ist fehlgeschlagen.</source>
        <translation>Sending to the device failed.</translation>
    </message>
    <message>
        <source>&apos;Write Prepare&apos; ist fehlgeschlagen</source>
        <translation>&apos;Write Prepare&apos; failed</translation>
    </message>
    <message>
        <source>Keine Konfiguration geladen !</source>
        <translation>No configuration loaded!</translation>
    </message>
    <message>
        <source>Konfiguration mit Firmware nicht mehr kompatibel !</source>
        <translation>Configuration no longer compatible with the firmware!</translation>
    </message>
    <message>
        <source>… und %1 weitere</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei; nichts geschrieben</source>
        <translation>%1 is not a regular file; nothing written</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei; nichts gelesen</source>
        <translation>%1 is not a regular file; nothing read</translation>
    </message>
    <message>
        <source>%1 ist größer als %2 Bytes; nichts gelesen</source>
        <translation>%1 is larger than %2 bytes; nothing read</translation>
    </message>
    <message>
        <source>Nicht im Verlauf festgehalten: %1</source>
        <translation>Not recorded in the history: %1</translation>
    </message>
    <message>
        <source>Sample %1 hat %2 Bytes, ein Sample darf höchstens %3 Bytes haben</source>
        <translation>Sample %1 has %2 bytes; a sample may have %3 bytes at most</translation>
    </message>
    <message>
        <source>Die Samples belegen %1 Bytes, der Flash fasst %2</source>
        <translation>The samples take %1 bytes; the flash holds %2</translation>
    </message>
    <message>
        <source>Die Fixnachrichten belegen %1 Bytes, der Flash fasst %2</source>
        <translation>The fixed messages take %1 bytes; the flash holds %2</translation>
    </message>
    <message>
        <source>%1 wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren:</source>
        <translation>%1 was not created; the Varnex could not address the image:</translation>
    </message>
    <message>
        <source>Could not create %1!</source>
        <translation>Could not create %1!</translation>
    </message>
    <message>
        <source>Das Erstellen der flash.bin wurde zuletzt abgelehnt; die vorhandene Datei ist älter und enthält nicht die Samples der aktuellen Liste:
&apos;%1&apos;

Trotzdem hochladen?</source>
        <translation>Creating flash.bin was refused last time; the existing file is older and does not hold the samples of the current list:
&apos;%1&apos;

Upload it anyway?</translation>
    </message>
    <message>
        <source>Unexpected Error: File &apos;%1&apos; not found (%2)!</source>
        <translation>Unexpected Error: File &apos;%1&apos; not found (%2)!</translation>
    </message>
    <message>
        <source>INI-File missing: <byte value="xd"/>
%1 not found!</source>
        <translation>INI-File missing: <byte value="xd"/>
%1 not found!</translation>
    </message>
    <message>
        <source>Sie kann nicht gelesen werden (%1).</source>
        <translation>It cannot be read (%1).</translation>
    </message>
    <message>
        <source>Sie hat nur %1 Bytes; ein Abbild beginnt mit einem Kopf von %2 Bytes.</source>
        <translation>It has only %1 bytes; an image begins with a header of %2 bytes.</translation>
    </message>
    <message>
        <source>Sie hat %1 Bytes, ihr Sample-Verzeichnis beschreibt %2 Bytes.</source>
        <translation>It has %1 bytes; its sample directory describes %2 bytes.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist kein Sprachspeicher-Abbild. %2<byte value="xd"/>
Es wurde nichts an den Varnex gesendet.</source>
        <translation>The file &quot;%1&quot; is not a voice memory image. %2<byte value="xd"/>
Nothing was sent to the Varnex.</translation>
    </message>
    <message>
        <source>Firmware update</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>%1 konnte nicht gespeichert werden:
%2</source>
        <translation>%1 could not be saved:
%2</translation>
    </message>
    <message>
        <source>öffne Com%1...</source>
        <translation>opening Com%1...</translation>
    </message>
    <message>
        <source>%1   OK</source>
        <translation>%1   OK</translation>
    </message>
    <message>
        <source>%1   Error</source>
        <translation>%1   Error</translation>
    </message>
    <message>
        <source>Sende ENQ ...</source>
        <translation>Sending ENQ ...</translation>
    </message>
    <message>
        <source>Sende END ...</source>
        <translation>Sending END ...</translation>
    </message>
    <message>
        <source>Sende &apos;l&apos; ...</source>
        <translation>Sending &apos;l&apos; ...</translation>
    </message>
    <message>
        <source>nicht verwendbar: %1</source>
        <translation>not usable: %1</translation>
    </message>
    <message>
        <source>schliesse Com%1...</source>
        <translation>closing Com%1...</translation>
    </message>
    <message>
        <source>Com%1: Gerät getrennt (Adapter abgezogen?)</source>
        <translation>Com%1: device disconnected (adapter unplugged?)</translation>
    </message>
    <message>
        <source>Das Protokoll konnte nicht gespeichert werden:
%1</source>
        <translation>The log could not be saved:
%1</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>kein Ordner</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>ist ein Ordner</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>ist schon vorhanden</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>kein Platz mehr auf dem Datenträger</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Speicherplatz-Kontingent überschritten</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Dateisystem nur lesbar</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>zu viele symbolische Verknüpfungen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Ressource vorübergehend nicht verfügbar</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>unterbrochen</source>
        <translation>Interrupted</translation>
    </message>
    <message>
        <source>nicht genug Speicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>ungültiges Argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>über Dateisystemgrenzen nicht möglich</source>
        <translation>Not possible across file systems</translation>
    </message>
    <message>
        <source>WARNING: sample %1 ist definiert in Kategorie Fixnachrichten, wird aber nicht verwendet!</source>
        <translation>WARNING: sample %1 is defined in the category fixed messages but is not used!</translation>
    </message>
    <message>
        <source>Info: %1 A-ALaw Samples verbrauchen %2 bytes von %3 (%4%)</source>
        <translation>Info: %1 A-law samples take %2 bytes of %3 (%4%)</translation>
    </message>
    <message>
        <source>Info: %1 Fixnachrichten (Laenge: %2) verbrauchen %3 bytes von %4 (%5%)</source>
        <translation>Info: %1 fixed messages (length: %2) take %3 bytes of %4 (%5%)</translation>
    </message>
    <message>
        <source>Anrufliste Eingang%1</source>
        <translation>Call list input %1</translation>
    </message>
    <message>
        <source>Die Liste ist voll: sie hat Platz für höchstens 10 Einträge.</source>
        <translation>The list is full: it has room for at most 10 entries.</translation>
    </message>
    <message>
        <source>Alarmtext Eingang%1</source>
        <translation>Alarm message input %1</translation>
    </message>
    <message>
        <source>Verwendet: %1/%2</source>
        <translation>Used: %1/%2</translation>
    </message>
    <message>
        <source>Anrufliste für Eingang%1</source>
        <translation>Call list for input %1</translation>
    </message>
    <message>
        <source>Ausgang 1 aus (oeffnet)</source>
        <translation>Output 1 off (opens)</translation>
    </message>
    <message>
        <source>Ausgang 1 ein (schliesst)</source>
        <translation>Output 1 on (closes)</translation>
    </message>
    <message>
        <source>Ausgang 1 wechselt</source>
        <translation>Output 1 toggles</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 1</source>
        <translation>Output 1 gives pulse 1</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 2</source>
        <translation>Output 1 gives pulse 2</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 3</source>
        <translation>Output 1 gives pulse 3</translation>
    </message>
    <message>
        <source>Ausgang 1 schaltet Impuls 4</source>
        <translation>Output 1 gives pulse 4</translation>
    </message>
    <message>
        <source>Status von Ausgang 1 wird abgefragt</source>
        <translation>State of output 1 is queried</translation>
    </message>
    <message>
        <source>Ausgang 2 aus (oeffnet)</source>
        <translation>Output 2 off (opens)</translation>
    </message>
    <message>
        <source>Ausgang 2 ein (schliesst)</source>
        <translation>Output 2 on (closes)</translation>
    </message>
    <message>
        <source>Ausgang 2 wechselt</source>
        <translation>Output 2 toggles</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 1</source>
        <translation>Output 2 gives pulse 1</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 2</source>
        <translation>Output 2 gives pulse 2</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 3</source>
        <translation>Output 2 gives pulse 3</translation>
    </message>
    <message>
        <source>Ausgang 2 schaltet Impuls 4</source>
        <translation>Output 2 gives pulse 4</translation>
    </message>
    <message>
        <source>Status von Ausgang 2 wird abgefragt</source>
        <translation>State of output 2 is queried</translation>
    </message>
    <message>
        <source>Gerät wird komplett abgeschaltet</source>
        <translation>Device is switched off completely</translation>
    </message>
    <message>
        <source>alle Alarmeingänge werden abgeschaltet</source>
        <translation>All alarm inputs are switched off</translation>
    </message>
    <message>
        <source>Alarmeingang 1 wird abgeschaltet</source>
        <translation>Alarm input 1 is switched off</translation>
    </message>
    <message>
        <source>Alarmeingang 2 wird abgeschaltet</source>
        <translation>Alarm input 2 is switched off</translation>
    </message>
    <message>
        <source>alle Alarmeingänge werden eingeschaltet</source>
        <translation>All alarm inputs are switched on</translation>
    </message>
    <message>
        <source>Alarmeingang 1 wird eingeschaltet</source>
        <translation>Alarm input 1 is switched on</translation>
    </message>
    <message>
        <source>Alarmeingang 2 wird eingeschaltet</source>
        <translation>Alarm input 2 is switched on</translation>
    </message>
    <message>
        <source>Status Alarm 1 wird abgefragt</source>
        <translation>State of alarm 1 is queried</translation>
    </message>
    <message>
        <source>Status Alarm 2 wird abgefragt</source>
        <translation>State of alarm 2 is queried</translation>
    </message>
    <message>
        <source>Alarmabschaltung bei Alarmierung</source>
        <translation>Alarm switched off during the alarm call</translation>
    </message>
    <message>
        <source>ausgehender Ruf angenommen</source>
        <translation>outgoing call answered</translation>
    </message>
    <message>
        <source>ausgehender Ruf nicht angenommen</source>
        <translation>outgoing call not answered</translation>
    </message>
    <message>
        <source>Alarmbenachrichtung Alarmeingang %1</source>
        <translation>Alarm notification, alarm input %1</translation>
    </message>
    <message>
        <source>eingehender Ruf angenommen</source>
        <translation>incoming call answered</translation>
    </message>
    <message>
        <source>administrativer Anruf</source>
        <translation>Administrative call</translation>
    </message>
    <message>
        <source>Die Logfunktion wird in späteren Firmware Versionen verfügbar sein.</source>
        <translation>The log function will be available in later firmware versions.</translation>
    </message>
    <message>
        <source>Sollen alle vorhandenen Log-Einträge im Varnex wirklich gelöscht werden?</source>
        <translation>Really delete all log entries in the Varnex?</translation>
    </message>
    <message>
        <source>Logbuch Einträge wurden erfolgreich gelöscht!</source>
        <translation>The log entries have been deleted.</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Wert %1</source>
        <translation>value %1</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>ja (Wert %1)</source>
        <translation>yes (value %1)</translation>
    </message>
    <message>
        <source>sofort alarmieren</source>
        <translation>alarm at once</translation>
    </message>
    <message>
        <source>nach 5 sek. alarmieren</source>
        <translation>alarm after 5 s</translation>
    </message>
    <message>
        <source>nach 10 sek. alarmieren</source>
        <translation>alarm after 10 s</translation>
    </message>
    <message>
        <source>nach 20 sek. alarmieren</source>
        <translation>alarm after 20 s</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Ausgang wechselt</source>
        <translation>output toggles</translation>
    </message>
    <message>
        <source>Ausgang %1 geht an</source>
        <translation>output %1 goes on</translation>
    </message>
    <message>
        <source>Ausgang %1 geht aus</source>
        <translation>output %1 goes off</translation>
    </message>
    <message>
        <source>Ausgang gibt Impuls von %1 ms</source>
        <translation>output pulses for %1 ms</translation>
    </message>
    <message>
        <source>Ausgang gibt Impuls (Wert %1)</source>
        <translation>output pulses (value %1)</translation>
    </message>
    <message>
        <source>reservierte Bytes %1–%2</source>
        <translation>reserved bytes %1–%2</translation>
    </message>
    <message>
        <source>%1 verschieden</source>
        <translation>%1 differ</translation>
    </message>
    <message>
        <source>Geräterufnummer (MSN)</source>
        <translation>Device number (MSN)</translation>
    </message>
    <message>
        <source>Ländercode</source>
        <translation>Country code</translation>
    </message>
    <message>
        <source>Internat. Vorwahl Prefix</source>
        <translation>International access prefix</translation>
    </message>
    <message>
        <source>Nationale Vorwahl</source>
        <translation>National prefix</translation>
    </message>
    <message>
        <source>Amtsholung</source>
        <translation>Outside line prefix</translation>
    </message>
    <message>
        <source>Nebenstelle</source>
        <translation>Extension (behind a PBX)</translation>
    </message>
    <message>
        <source>Im Alarmfall belegte ISDN Leitungen freimachen</source>
        <translation>Free busy ISDN lines on an alarm</translation>
    </message>
    <message>
        <source>Nach Stromausfall Alarmlisten benachrichtigen</source>
        <translation>Notify the call lists after a power failure</translation>
    </message>
    <message>
        <source>Klingeldauer</source>
        <translation>Ringing time</translation>
    </message>
    <message>
        <source>%1 Sekunden</source>
        <translation>%1 seconds</translation>
    </message>
    <message>
        <source>Beliebige Anrufer per DTMF-Code</source>
        <translation>Any caller with DTMF code</translation>
    </message>
    <message>
        <source>DTMF-Code</source>
        <translation>DTMF code</translation>
    </message>
    <message>
        <source>%1: Schaltausgang</source>
        <translation>%1: switch output</translation>
    </message>
    <message>
        <source>keinen</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Ausgang1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Ausgang2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Ausgang1+2</source>
        <translation>Output 1+2</translation>
    </message>
    <message>
        <source>Alarmeingang %1</source>
        <translation>Alarm input %1</translation>
    </message>
    <message>
        <source>Bytes %1</source>
        <translation>bytes %1</translation>
    </message>
    <message>
        <source>%1 %2, aktiv</source>
        <translation>%1 %2, active</translation>
    </message>
    <message>
        <source>%1 %2, nicht aktiv</source>
        <translation>%1 %2, not active</translation>
    </message>
    <message>
        <source>Platz %1</source>
        <translation>place %1</translation>
    </message>
    <message>
        <source>%1: Name</source>
        <translation>%1: name</translation>
    </message>
    <message>
        <source>%1: Rufnummer</source>
        <translation>%1: number</translation>
    </message>
    <message>
        <source>%1: aktiv</source>
        <translation>%1: active</translation>
    </message>
    <message>
        <source>(entfernt)</source>
        <translation>(removed)</translation>
    </message>
    <message>
        <source>%1: Auslösung</source>
        <translation>%1: triggers on</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>never</translation>
    </message>
    <message>
        <source>Öffner</source>
        <translation>normally closed (opens)</translation>
    </message>
    <message>
        <source>Schliesser</source>
        <translation>normally open (closes)</translation>
    </message>
    <message>
        <source>%1: Verzögerung</source>
        <translation>%1: delay</translation>
    </message>
    <message>
        <source>%1: Anrufliste bis zum Ende durchlaufen</source>
        <translation>%1: run through the call list to the end</translation>
    </message>
    <message>
        <source>%1: Durchläufe</source>
        <translation>%1: passes</translation>
    </message>
    <message>
        <source>%1: Anrufliste</source>
        <translation>%1: call list</translation>
    </message>
    <message>
        <source>Codes %1</source>
        <translation>codes %1</translation>
    </message>
    <message>
        <source>%1: Alarmtext</source>
        <translation>%1: alarm message</translation>
    </message>
    <message>
        <source>Schaltausgang %1</source>
        <translation>Switch output %1</translation>
    </message>
    <message>
        <source>%1: MSN</source>
        <translation>%1: MSN</translation>
    </message>
    <message>
        <source>Aktion %1, Parameter %2</source>
        <translation>action %1, parameter %2</translation>
    </message>
    <message>
        <source>%1: Aktion</source>
        <translation>%1: action</translation>
    </message>
    <message>
        <source>Die Vorlage hat %1 Zeilen; gebraucht werden mindestens %2.</source>
        <translation>The template has %1 lines; at least %2 are needed.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; kann nicht geschrieben werden:<byte value="xd"/>
%2</source>
        <translation>&apos;%1&apos; cannot be written:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos;: %2</source>
        <translation>File &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos; nicht gefunden.</source>
        <translation>File &apos;%1&apos; not found.</translation>
    </message>
    <message>
        <source>Datei &apos;%1&apos; kann nicht gelesen werden:<byte value="xd"/>
%2</source>
        <translation>File &apos;%1&apos; cannot be read:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Der Update-Server &apos;%1&apos; (Einstellung %2) ist kein gültiger Rechnername.</source>
        <translation>The update server &apos;%1&apos; (setting %2) is not a valid host name.</translation>
    </message>
    <message>
        <source>Adresse des Update-Servers (Rechnername, ggf. mit Port, z. B. updates.example.org):</source>
        <translation>Address of the update server (host name, with port if needed, e.g. updates.example.org):</translation>
    </message>
    <message>
        <source>Alarmeingang %1 wurde eingerichtet, Sie haben jedoch keine Teilnehmer eingetragen,<byte value="xd"/>
die im Alarmfall benachrichtigt werden sollen!</source>
        <translation>Alarm input %1 is set up, but you have entered no numbers<byte value="xd"/>
to be notified on an alarm!</translation>
    </message>
    <message>
        <source>Alarmeingang %1 wurde eingerichtet, Sie haben jedoch keine Voice-Nachricht definiert,<byte value="xd"/>
die im Alarmfall mitgeteilt werden soll!</source>
        <translation>Alarm input %1 is set up, but you have defined no alarm message<byte value="xd"/>
to be spoken on an alarm!</translation>
    </message>
    <message>
        <source>MSN muss von der Hauptgeräte-MSN (%1) verschieden sein!</source>
        <translation>The MSN must differ from the device number (%1)!</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; konnte nicht geschrieben werden:<byte value="xd"/>
%2</source>
        <translation>The file &apos;%1&apos; could not be written:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Der Report kann nicht geschrieben werden:<byte value="xd"/>
%1</source>
        <translation>The report cannot be written:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>no private folder: %1</source>
        <translation>no private folder: %1</translation>
    </message>
    <message>
        <source>%1 hat keinen Anschluss genannt</source>
        <translation>%1 named no port</translation>
    </message>
    <message>
        <source>%1 hat keinen Anschluss genannt: %2</source>
        <translation>%1 named no port: %2</translation>
    </message>
    <message>
        <source>%1: unerwarteter Anschluss %2</source>
        <translation>%1: unexpected port %2</translation>
    </message>
    <message>
        <source>Der simulierte Varnex konnte nicht gestartet werden.<byte value="xd"/>
%1</source>
        <translation>The simulated Varnex could not be started.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Ausgelesen</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Geschrieben</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Sicherung vor Update (PC)</source>
        <translation>Backup before update (PC)</translation>
    </message>
    <message>
        <source>Sicherung vor Update (Varnex)</source>
        <translation>Backup before update (Varnex)</translation>
    </message>
    <message>
        <source>Prüfung fehlgeschlagen</source>
        <translation>Verification failed</translation>
    </message>
    <message>
        <source>%1 bytes, shorter than the %2-byte header</source>
        <translation>%1 bytes, shorter than the %2-byte header</translation>
    </message>
    <message>
        <source>%1 bytes, but its sample directory describes %2</source>
        <translation>%1 bytes, but its sample directory describes %2</translation>
    </message>
    <message>
        <source>%1 is no voice flash image (%2); nothing was sent !</source>
        <translation>%1 is no voice flash image (%2); nothing was sent !</translation>
    </message>
    <message>
        <source>trying to Connect Varnex at %1</source>
        <translation>trying to Connect Varnex at %1</translation>
    </message>
    <message>
        <source>Varnex found at %1</source>
        <translation>Varnex found at %1</translation>
    </message>
    <message>
        <source>  not connected</source>
        <translation>  not connected</translation>
    </message>
    <message>
        <source>disconnecting Varnex ...</source>
        <translation>disconnecting Varnex ...</translation>
    </message>
    <message>
        <source>Varnex not connected.</source>
        <translation>Varnex not connected.</translation>
    </message>
    <message>
        <source>Timeout on serial interface !</source>
        <translation>Timeout on serial interface !</translation>
    </message>
    <message>
        <source>%1 is %2 bytes long; a configuration file has exactly %3 bytes.</source>
        <translation>%1 is %2 bytes long; a configuration file has exactly %3 bytes.</translation>
    </message>
    <message>
        <source>Configuration incomplete: the device sent %1 of %2 bytes.</source>
        <translation>Configuration incomplete: the device sent %1 of %2 bytes.</translation>
    </message>
    <message>
        <source>Error occured at Block %1</source>
        <translation>Error occured at Block %1</translation>
    </message>
    <message>
        <source>%1 could not opened (%2) ! </source>
        <translation>%1 could not opened (%2) ! </translation>
    </message>
    <message>
        <source>Unexpected Error: File &apos;%1&apos; could not be opened (%2) !</source>
        <translation>Unexpected Error: File &apos;%1&apos; could not be opened (%2) !</translation>
    </message>
    <message>
        <source>%1 is no firmware file (it must begin with &apos;G&apos; and hold at least %2 bytes) !</source>
        <translation>%1 is no firmware file (it must begin with &apos;G&apos; and hold at least %2 bytes) !</translation>
    </message>
    <message>
        <source>Actual version : %1</source>
        <translation>Actual version : %1</translation>
    </message>
    <message>
        <source>Preparing device for firmware update ...</source>
        <translation>Preparing device for firmware update ...</translation>
    </message>
    <message>
        <source>Firmware write prepare failed ...</source>
        <translation>Firmware write prepare failed ...</translation>
    </message>
    <message>
        <source>Firmware write prepare refused (0x%1) !</source>
        <translation>Firmware write prepare refused (0x%1) !</translation>
    </message>
    <message>
        <source>Update in Progress ...</source>
        <translation>Update in Progress ...</translation>
    </message>
    <message>
        <source>Error writing Block %1) %2,  %3</source>
        <translation>Error writing Block %1) %2,  %3</translation>
    </message>
    <message>
        <source>Firmware Update canceled ...</source>
        <translation>Firmware Update canceled ...</translation>
    </message>
    <message>
        <source>Block %1) %2</source>
        <translation>Block %1) %2</translation>
    </message>
    <message>
        <source>Error while verifying firmware version!</source>
        <translation>Error while verifying firmware version!</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Successfully updated firmware to<byte value="xd"/>
version %1 (%2 bytes/s) !</source>
        <translation><byte value="xd"/>
Successfully updated firmware to<byte value="xd"/>
version %1 (%2 bytes/s) !</translation>
    </message>
    <message>
        <source>%1 not found !</source>
        <translation>%1 not found !</translation>
    </message>
    <message>
        <source>%1 could not be read (%2) !</source>
        <translation>%1 could not be read (%2) !</translation>
    </message>
    <message>
        <source>The device did not answer the version query.</source>
        <translation>The device did not answer the version query.</translation>
    </message>
    <message>
        <source>Actual Firmware Version : %1</source>
        <translation>Actual Firmware Version : %1</translation>
    </message>
    <message>
        <source>Preparing device for writing flash, please wait (max. 25s) ...</source>
        <translation>Preparing device for writing flash, please wait (max. 25s) ...</translation>
    </message>
    <message>
        <source>FlashWrite write prepare failed (no Answer to PrepareCommand...) !</source>
        <translation>FlashWrite write prepare failed (no Answer to PrepareCommand...) !</translation>
    </message>
    <message>
        <source>FlashWrite write prepare failed (ErrorCode : %1) !</source>
        <translation>FlashWrite write prepare failed (ErrorCode : %1) !</translation>
    </message>
    <message>
        <source>Prepare successfull (%1), writing block 1 ...</source>
        <translation>Prepare successfull (%1), writing block 1 ...</translation>
    </message>
    <message>
        <source>Block %1 NOT written : %2</source>
        <translation>Block %1 NOT written : %2</translation>
    </message>
    <message>
        <source>Error writing Block %1) wrong answer &apos;0x%2&apos;</source>
        <translation>Error writing Block %1) wrong answer &apos;0x%2&apos;</translation>
    </message>
    <message>
        <source>Error writing Block %1) block number mismatch</source>
        <translation>Error writing Block %1) block number mismatch</translation>
    </message>
    <message>
        <source>Error writing Block %1) %2</source>
        <translation>Error writing Block %1) %2</translation>
    </message>
    <message>
        <source>Block %1 written : %2</source>
        <translation>Block %1 written : %2</translation>
    </message>
    <message>
        <source>Error writing Flash file !</source>
        <translation>Error writing Flash file !</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Successfully updated FlashFile (%1 bytes/s) !</source>
        <translation><byte value="xd"/>
Successfully updated FlashFile (%1 bytes/s) !</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: no such file</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 is not a file</translation>
    </message>
    <message>
        <source>Varnex connected at COM%1</source>
        <translation>Varnex connected at COM%1</translation>
    </message>
    <message>
        <source>No Varnex connected !</source>
        <translation>No Varnex connected !</translation>
    </message>
</context>
<context>
    <name>varnex::Cp1252Validator</name>
    <message>
        <source>Das Zeichen „%1“ kann der Varnex nicht speichern.</source>
        <translation>The Varnex cannot store the character “%1”.</translation>
    </message>
</context>
<context>
    <name>varnex::SelectPort</name>
    <message>
        <source>Select ComPort</source>
        <translation>Select ComPort</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Es wurde keine serielle Schnittstelle gefunden.</source>
        <translation>No serial port was found.</translation>
    </message>
</context>
<context>
    <name>varnex::TAdminForm</name>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Nummer:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varnex::TAlarmLog_Form</name>
    <message>
        <source>Alarm Logbuch</source>
        <translation>Alarm Log</translation>
    </message>
    <message>
        <source>Button2</source>
        <translation>Button2</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>TelNo:</source>
        <translation>Tel. no.:</translation>
    </message>
    <message>
        <source>Zweck:</source>
        <translation>Purpose:</translation>
    </message>
    <message>
        <source>DTMF Eingabe:</source>
        <translation>DTMF input:</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>S&amp;chliessen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Das Alarmlog konnte nicht gespeichert werden:<byte value="xd"/>
%1</source>
        <translation>The alarm log could not be saved:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>varnex::TAlarmtext_Form</name>
    <message>
        <source>Sprachbaustein anhören</source>
        <translation>Listen to the voice prompt</translation>
    </message>
    <message>
        <source>Alarmnachricht anhören</source>
        <translation>Listen to the alarm message</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>alle löschen</source>
        <translation>delete all</translation>
    </message>
    <message>
        <source>Segment wirklich &apos;%1&apos; löschen ?</source>
        <translation>Really delete the segment &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>%1 nicht gefunden !</source>
        <translation>%1 not found!</translation>
    </message>
</context>
<context>
    <name>varnex::TAnruflisten_Form</name>
    <message>
        <source> Anrufliste im Alarmfall </source>
        <translation> Call list on an alarm </translation>
    </message>
    <message>
        <source>In der Liste nach oben schieben</source>
        <translation>Move up the list</translation>
    </message>
    <message>
        <source>In der Liste nach unten schieben</source>
        <translation>Move down the list</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Mal durchlaufen, bis Abschaltung per DTMF erfolgt</source>
        <translation>times, until switched off by DTMF</translation>
    </message>
    <message>
        <source>bei Abschaltung per DTMF Anrufliste trotzdem bis zum Ende durchlaufen</source>
        <translation>run through the call list to the end even when switched off by DTMF</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Benutzer Nr.%1 wirklich entfernen ?</source>
        <translation>Really remove user no. %1?</translation>
    </message>
</context>
<context>
    <name>varnex::TAusgang_Form</name>
    <message>
        <source>Schaltausgang 1 </source>
        <translation>Switch output 1 </translation>
    </message>
    <message>
        <source>Schaltausgang 2</source>
        <translation>Switch output 2</translation>
    </message>
    <message>
        <source>MSN:</source>
        <translation>MSN:</translation>
    </message>
    <message>
        <source>Ausgang wechselt</source>
        <translation>Output toggles</translation>
    </message>
    <message>
        <source>Ausgang %1 geht</source>
        <translation>Output %1 goes</translation>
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
        <translation>Output pulses for</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varnex::TExitForm</name>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>varnex::TForm1</name>
    <message>
        <source>Write Flash File</source>
        <translation>Write Flash File</translation>
    </message>
    <message>
        <source>ALaw-Samples</source>
        <translation>A-law samples</translation>
    </message>
    <message>
        <source>Play Wave</source>
        <translation>Play Wave</translation>
    </message>
    <message>
        <source>browse for flash.bin manually before uploading</source>
        <translation>browse for flash.bin manually before uploading</translation>
    </message>
    <message>
        <source>&amp;Create flash.bin</source>
        <translation>&amp;Create flash.bin</translation>
    </message>
    <message>
        <source>&amp;Upload Flash</source>
        <translation>&amp;Upload Flash</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>Varnex an Comport:</source>
        <translation>Varnex on COM port:</translation>
    </message>
    <message>
        <source>&amp;Fix-Nachrichten einsehen / abspielen</source>
        <translation>View / play &amp;fixed messages</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Filename</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>A-Law FileSize : %1 bytes</source>
        <translation>A-Law FileSize : %1 bytes</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>varnex::TForm2</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>varnex::TMainForm</name>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Basic settings</translation>
    </message>
    <message>
        <source>Administratoren</source>
        <translation>Administrators</translation>
    </message>
    <message>
        <source>Alarmeingänge</source>
        <translation>Alarm inputs</translation>
    </message>
    <message>
        <source>Schaltausgänge</source>
        <translation>Switch outputs</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Mit Datei &amp;vergleichen...</source>
        <translation>Compare with &amp;file...</translation>
    </message>
    <message>
        <source>&amp;Report erstellen</source>
        <translation>Create &amp;report</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Speichern &amp;unter    </source>
        <translation>Save &amp;as...    </translation>
    </message>
    <message>
        <source>S&amp;prache</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Varnex</source>
        <translation>&amp;Varnex</translation>
    </message>
    <message>
        <source>Konfiguration &amp;schreiben</source>
        <translation>Write &amp;configuration</translation>
    </message>
    <message>
        <source>&amp;Konfiguration auslesen</source>
        <translation>&amp;Read configuration</translation>
    </message>
    <message>
        <source>Ve&amp;rlauf...</source>
        <translation>&amp;History...</translation>
    </message>
    <message>
        <source>Firmware &amp;Version anzeigen</source>
        <translation>Show firmware &amp;version</translation>
    </message>
    <message>
        <source>Firmware &amp;Update</source>
        <translation>Firmware &amp;update</translation>
    </message>
    <message>
        <source>ComSchnittstelle suche&amp;n</source>
        <translation>&amp;Search COM port</translation>
    </message>
    <message>
        <source>&amp;ComSchnittstelle festlegen</source>
        <translation>Set COM &amp;port</translation>
    </message>
    <message>
        <source>Alarm &amp;Logbuch</source>
        <translation>Alarm &amp;log</translation>
    </message>
    <message>
        <source>&amp;anzeigen</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>&amp;loeschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Debug &amp;Monitor</source>
        <translation>Debug &amp;Monitor</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;FAQ</source>
        <translation>&amp;FAQ</translation>
    </message>
    <message>
        <source>Internet &amp;Updates</source>
        <translation>Internet &amp;updates</translation>
    </message>
    <message>
        <source>ISDN &amp;Bestellformulare</source>
        <translation>ISDN &amp;order forms</translation>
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
        <translation>Additional MSN</translation>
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
        <translation>Device number (MSN without area code):</translation>
    </message>
    <message>
        <source>Nebenstelle, Amtsholung:</source>
        <translation>Extension, outside line prefix:</translation>
    </message>
    <message>
        <source>Im Alarmfall evtl. belegte ISDN Leitungen freimachen</source>
        <translation>Free busy ISDN lines on an alarm</translation>
    </message>
    <message>
        <source>DTMF Authentifizieurungs-Code:             *</source>
        <translation>DTMF authentication code:             *</translation>
    </message>
    <message>
        <source> Erweitert </source>
        <translation> Advanced </translation>
    </message>
    <message>
        <source>Ländercode:</source>
        <translation>Country code:</translation>
    </message>
    <message>
        <source>Nationale Vorwahl:</source>
        <translation>National prefix:</translation>
    </message>
    <message>
        <source>Internat. Vorwahl Prefix:</source>
        <translation>International access prefix:</translation>
    </message>
    <message>
        <source>im Alarmfall maximal</source>
        <translation>on an alarm, ring at most</translation>
    </message>
    <message>
        <source>Sekunden bei</source>
        <translation>seconds at</translation>
    </message>
    <message>
        <source>Teilnehmern der Anrufliste klingeln lassen</source>
        <translation>the numbers of the call list</translation>
    </message>
    <message>
        <source>nach Stromausfall Alarmlisten benachrichtigen</source>
        <translation>notify the call lists after a power failure</translation>
    </message>
    <message>
        <source> Berechtigte Anrufer mit administrativen Berechtigungen: </source>
        <translation> Callers with administrator rights: </translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>zusätzlich Anrufe von beliebigen Rufnummern per DTMF-Authentifizierung erlauben:</source>
        <translation>also allow calls from any number with DTMF authentication:</translation>
    </message>
    <message>
        <source>DTMF-Code:     *</source>
        <translation>DTMF code:     *</translation>
    </message>
    <message>
        <source> Alarmeingang 1 </source>
        <translation> Alarm input 1 </translation>
    </message>
    <message>
        <source> Alarmeingang 2</source>
        <translation> Alarm input 2</translation>
    </message>
    <message>
        <source>Alarmeingang schaltet bei Ereignis:</source>
        <translation>Alarm input triggers on:</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>never</translation>
    </message>
    <message>
        <source>Öffner</source>
        <translation>normally closed (opens)</translation>
    </message>
    <message>
        <source>Schliesser</source>
        <translation>normally open (closes)</translation>
    </message>
    <message>
        <source> Verzögerung nach Ereignis:</source>
        <translation> Delay after the event:</translation>
    </message>
    <message>
        <source>sofort alarmieren</source>
        <translation>alarm at once</translation>
    </message>
    <message>
        <source>nach 5 sek. alarmieren</source>
        <translation>alarm after 5 s</translation>
    </message>
    <message>
        <source>nach 10 sek. alarmieren</source>
        <translation>alarm after 10 s</translation>
    </message>
    <message>
        <source>nach 20 sek. alarmieren</source>
        <translation>alarm after 20 s</translation>
    </message>
    <message>
        <source>Im Alarmfall Schaltausgang schalten:</source>
        <translation>Switch output on an alarm:</translation>
    </message>
    <message>
        <source>keinen</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Ausgang1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Ausgang2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Ausgang1+2</source>
        <translation>Output 1+2</translation>
    </message>
    <message>
        <source>Anrufliste</source>
        <translation>Call list</translation>
    </message>
    <message>
        <source>Alarmtext</source>
        <translation>Alarm message</translation>
    </message>
    <message>
        <source>Alarmtext:</source>
        <translation>Alarm message:</translation>
    </message>
    <message>
        <source>Alle Administratoren können bei Anruf auf die Geräterufnummer die Schaltausgänge mit folgenden</source>
        <translation>Every administrator calling the device number can operate the switch outputs with the following</translation>
    </message>
    <message>
        <source> DTMF Kommandos bedienen:</source>
        <translation> DTMF commands:</translation>
    </message>
    <message>
        <source>DTMF-Kommando</source>
        <translation>DTMF command</translation>
    </message>
    <message>
        <source>Funktion</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>&amp;Erweitert</source>
        <translation>&amp;Advanced</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>&amp;HTML</source>
        <translation>&amp;HTML</translation>
    </message>
    <message>
        <source>&amp;Textdatei</source>
        <translation>&amp;Text file</translation>
    </message>
    <message>
        <source>Alle Administratoren können bei Anruf auf die Geräterufnummer %1</source>
        <translation>Every administrator calling the device number %1 can operate the switch outputs with the following</translation>
    </message>
    <message>
        <source>Die Konfiguration%1wurde geändert.<byte value="xd"/>
Sollen die Änderungen gespeichert werden ?</source>
        <translation>The configuration%1has changed.<byte value="xd"/>
Should the changes be saved?</translation>
    </message>
    <message>
        <source>Benutzer Nr.%1 wirklich entfernen?</source>
        <translation>Really remove user no. %1?</translation>
    </message>
    <message>
        <source>Varnex gefunden an Com%1!</source>
        <translation>Varnex found on COM%1!</translation>
    </message>
    <message>
        <source>Die Konfiguration konnte nicht gespeichert werden:<byte value="xd"/>
%1</source>
        <translation>The configuration could not be saved:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Die Datei ist %1 Bytes lang, eine Varnex-Konfiguration %2 Bytes.</source>
        <translation>The file is %1 bytes long, a Varnex configuration %2 bytes.</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; ist keine Varnex-Konfiguration und wird nicht geöffnet.<byte value="xd"/>
%2</source>
        <translation>The file &apos;%1&apos; is not a Varnex configuration and is not opened.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; ist keine Varnex-Konfiguration.<byte value="xd"/>
%2</source>
        <translation>The file &apos;%1&apos; is not a Varnex configuration.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>%1 could not be created!</source>
        <translation>%1 could not be created!</translation>
    </message>
    <message>
        <source>In den Arbeitsordner &apos;%1&apos; kann nicht geschrieben werden (%2).<byte value="xd"/>
Protokolle, Sicherungen und Formulare werden nicht gespeichert.</source>
        <translation>The work folder &apos;%1&apos; cannot be written to (%2).<byte value="xd"/>
Logs, backups and forms will not be saved.</translation>
    </message>
    <message>
        <source>CRITICAL ERROR: IniFile (&apos;%1&apos;) not found!</source>
        <translation>CRITICAL ERROR: INI file (&apos;%1&apos;) not found!</translation>
    </message>
    <message>
        <source>Firmware Version : %1.%2
<byte value="xd"/></source>
        <translation>Firmware version: %1.%2
<byte value="xd"/></translation>
    </message>
</context>
<context>
    <name>varnex::TPhoneListGrid</name>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Telefonnummer</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>varnex::TUnterschiede_Form</name>
    <message>
        <source>Unterschiede</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Von: %1</source>
        <translation>From: %1</translation>
    </message>
    <message>
        <source>Nach: %1</source>
        <translation>To: %1</translation>
    </message>
    <message>
        <source>Keine Unterschiede.</source>
        <translation>No differences.</translation>
    </message>
    <message>
        <source>Konfiguration im Fenster</source>
        <translation>Configuration in the window</translation>
    </message>
</context>
<context>
    <name>varnex::TVerlauf_Form</name>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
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
        <translation>Verified</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Vergleichen</source>
        <translation>Co&amp;mpare</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Verlauf: %1, %2</source>
        <translation>History: %1, %2</translation>
    </message>
    <message>
        <source>Die Konfiguration dieses Eintrags kann nicht gelesen werden:<byte value="xd"/>
%1</source>
        <translation>The configuration of this entry cannot be read:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>varnex::TZptDiagMainForm</name>
    <message>
        <source>Manuelle Steuerung</source>
        <translation>Manual control</translation>
    </message>
    <message>
        <source>Varnex - Diagnose</source>
        <translation>Varnex - Diagnostics</translation>
    </message>
    <message>
        <source>S&amp;peichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gerät automatisch &amp;Suchen</source>
        <translation>Search &amp;automatically</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Send ENQ</source>
        <translation>Send ENQ</translation>
    </message>
    <message>
        <source>Send END</source>
        <translation>Send END</translation>
    </message>
    <message>
        <source>GetVersionInfo</source>
        <translation>GetVersionInfo</translation>
    </message>
    <message>
        <source>Logging Mode</source>
        <translation>Logging Mode</translation>
    </message>
    <message>
        <source>aktuell : geöffnet</source>
        <translation>now: open</translation>
    </message>
    <message>
        <source>aktuell : geschlossen</source>
        <translation>now: closed</translation>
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
        <translation>Fixed messages: view and test</translation>
    </message>
    <message>
        <source>Play Wave</source>
        <translation>Play Wave</translation>
    </message>
    <message>
        <source>Fixnachricht</source>
        <translation>Fixed message</translation>
    </message>
    <message>
        <source>C-Syntax Fixnachricht</source>
        <translation>Fixed message in C syntax</translation>
    </message>
    <message>
        <source>Fix Nachricht :</source>
        <translation>Fixed message:</translation>
    </message>
    <message>
        <source>Bitte wählen...</source>
        <translation>Please choose...</translation>
    </message>
    <message>
        <source>FixNachricht %1</source>
        <translation>Fixed message %1</translation>
    </message>
</context>
<context>
    <name>varnex::Tsound_splash_form</name>
    <message>
        <source>Wiedergabe läuft, bitte warten...</source>
        <translation>Playing, please wait...</translation>
    </message>
</context>
<context>
    <name>varnex::Ttransfer_form</name>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Close</translation>
    </message>
</context>
</TS>
