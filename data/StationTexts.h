/*
 * Gathers each person-facing text as an inline function that returns a fresh QString, built from a
 * QStringLiteral and filled in by QString::arg. Short noun-phrase functions (owners, column types,
 * value kinds, clip and layout reasons, line names) return pieces meant to be passed as arguments
 * into the longer messages. A multi-argument arg call fills %1, %2 and %3 in one pass, while a
 * chain of single arg calls fills the lowest remaining placeholder each time. Because the
 * functions are inline, the header can be included in many translation units.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <iterator>

/// Every text that the station shows a person (error messages, captions,
/// notices), in French, in one place, so that another language can be added
/// later by replacing this one file's texts. Texts that other programs or the
/// stored files rely on (captions, file names, SQL) stand as they always were,
/// misspellings included.
///
/// Each text is a function; a text with values takes them as arguments.
namespace StationTexts {

// Data layer

inline QString notConnected()
{
    return QStringLiteral("La base de données n'est pas connectée.");
}
inline QString closedDataset()
{
    return QStringLiteral("Opération impossible : les données ne sont pas ouvertes.");
}
inline QString fieldNotFound(const QString &field)
{
    // QueryTableModel::reload() throws this inside a DbError when a column or sort key names a
    // field that the query lacks.
    return QStringLiteral("Champ « %1 » introuvable").arg(field);
}
inline QString rowLocked(int seconds)
{
    // rowLocked(5) ends with "(attente de 5 s)." and the number is inserted as a plain decimal.
    return QStringLiteral("Un autre programme bloque cette ligne : rien n'a été modifié (attente de %1 s).")
        .arg(seconds);
}
inline QString rowGone(const QString &table)
{
    // The two adjacent string literals are joined into one literal before QStringLiteral builds
    // the string, so the message has no break between them and %1 takes the table name.
    return QStringLiteral("La ligne à modifier n'est plus dans %1 (un autre programme l'a supprimée) : "
                          "rien n'a été écrit.")
        .arg(table);
}
inline QString updatableQueryNotSelect(const QString &table, const QString &sql)
{
    // arg(table, sql) fills both in one pass, so text in the SQL that looks like %1 or %2 is kept
    // as it is. The SQL starts on its own line.
    return QStringLiteral("Une requête modifiable doit être un SELECT de %1 :\n%2").arg(table, sql);
}
inline QString queryHasNoTable()
{
    return QStringLiteral(
        "Cette requête ne peut pas modifier de ligne : elle n'a pas de table à mettre à jour.");
}
inline QString queryReturnsNoRows(const QString &sql)
{
    // As in updatableQueryNotSelect, the SQL goes on a new line after the colon.
    return QStringLiteral("La requête ne renvoie aucune ligne :\n%1").arg(sql);
}
inline QString rowNotInQuery(qsizetype row, qsizetype count)
{
    // rowNotInQuery(7, 3) reads "La ligne 7 n'est pas dans la requête (elle en compte 3)."
    return QStringLiteral("La ligne %1 n'est pas dans la requête (elle en compte %2).").arg(row).arg(count);
}
inline QString noRowToEdit()
{
    return QStringLiteral("La requête n'a aucune ligne à modifier.");
}
inline QString queryNotEdited()
{
    return QStringLiteral(
        "La requête n'est pas en cours de modification : appeler edit() ou insert() d'abord.");
}
/// Owners of parameters, as the two messages below name them.
inline QString ownerQuery()
{
    return QStringLiteral("la requête");
}
inline QString ownerStatement()
{
    return QStringLiteral("l'instruction");
}
inline QString noSuchParameter(const QString &owner, const QString &name)
{
    // The sentence holds %2 before %1, but arg(owner, name) still gives %1 the owner and %2 the
    // name. So noSuchParameter(ownerQuery(), "ID") reads "Paramètre ID inconnu dans la requête."
    return QStringLiteral("Paramètre %2 inconnu dans %1.").arg(owner, name);
}
inline QString noParameterAt(const QString &owner, int position)
{
    // The first chained arg fills %1 with the owner and the second fills %2 with the position. So
    // noParameterAt(ownerStatement(), 3) reads "Aucun paramètre à la position 3 dans
    // l'instruction."
    return QStringLiteral("Aucun paramètre à la position %2 dans %1.").arg(owner).arg(position);
}
inline QString userNameTooLong()
{
    return QStringLiteral("Le nom d'utilisateur de la base de données est trop long.");
}
inline QString passwordTooLong()
{
    return QStringLiteral("Le mot de passe de la base de données est trop long.");
}
/// Never quotes the text: it may be a password.
inline QString textNotStorable(const QString &codepage)
{
    return QStringLiteral("Le texte contient un caractère que la base de données ne peut pas enregistrer "
                          "(page de code %1).")
        .arg(codepage);
}
inline QString transactionAlreadyOpen()
{
    return QStringLiteral("Une transaction est déjà ouverte.");
}
inline QString noTransaction()
{
    return QStringLiteral("Aucune transaction n'est ouverte.");
}
inline QString inStatement(const QString &statement)
{
    // Starts in lowercase and has no final stop, so it reads as a continuation after another
    // message.
    return QStringLiteral("dans l'instruction : %1").arg(statement);
}
inline QString clientLibraryLacks(const QString &library, const QString &function)
{
    return QStringLiteral("La bibliothèque cliente Firebird « %1 » n'a pas la fonction %2.")
        .arg(library, function);
}
inline QString clientLibraryNotLoaded(const QString &library, const QString &why)
{
    // why follows the colon exactly as the caller gives it.
    return QStringLiteral("Impossible de charger la bibliothèque cliente Firebird « %1 » : %2")
        .arg(library, why);
}
inline QString databaseError(long code)
{
    // The code is inserted in decimal, and a negative code keeps its minus sign.
    return QStringLiteral("Erreur de la base de données %1").arg(code);
}
inline QString parameterCountMismatch(int ours, int server, const QString &sql)
{
    // Three chained arg calls fill %1, %2 and %3 in turn, and the SQL comes last on a new line.
    // For example, (2, 3, sql) gives "L'instruction a 2 paramètres, le serveur en voit 3 :"
    // followed by the statement.
    return QStringLiteral("L'instruction a %1 paramètres, le serveur en voit %2 :\n%3")
        .arg(ours)
        .arg(server)
        .arg(sql);
}
inline QString blobParameter()
{
    return QStringLiteral("Un paramètre de type blob ne peut pas recevoir de valeur.");
}
inline QString parameterTextTooLong()
{
    return QStringLiteral("Le texte est trop long pour un paramètre.");
}
inline QString outOfRange(const QString &value)
{
    // value is quoted between guillemets exactly as given, so the caller decides how the number or
    // date is written.
    return QStringLiteral("« %1 » est hors limites.").arg(value);
}
inline QString notATimeOfDay(qint64 ticks)
{
    // ticks is shown as the raw count, with no conversion to hours or minutes.
    return QStringLiteral("%1 tics : ce n'est pas une heure de la journée.").arg(ticks);
}
inline QString parameterOfType(const QString &type)
{
    return QStringLiteral("Un paramètre de type %1 ne peut pas recevoir de valeur.").arg(type);
}
inline QString parameterError(const QString &name, const QString &why)
{
    // Prefixes any reason with the parameter name. parameterError("QTE", outOfRange("-1")) gives
    // "Paramètre QTE : « -1 » est hors limites."
    return QStringLiteral("Paramètre %1 : %2").arg(name, why);
}
inline QString columnUnreadable(const QString &column, const QString &type)
{
    // columnUnreadable("PHOTO", typeBlob()) reads "La colonne PHOTO est de type blob, que la
    // station ne sait pas lire."
    return QStringLiteral("La colonne %1 est de type %2, que la station ne sait pas lire.").arg(column, type);
}
/// Column types as the two messages above name them.
inline QString typeText()
{
    // The type names start in lowercase so they fit mid-sentence after "de type".
    return QStringLiteral("texte");
}
inline QString typeInteger()
{
    return QStringLiteral("entier");
}
inline QString typeNumber()
{
    return QStringLiteral("nombre");
}
inline QString typeDate()
{
    return QStringLiteral("date");
}
inline QString typeTime()
{
    return QStringLiteral("heure");
}
inline QString typeTimestamp()
{
    return QStringLiteral("horodatage");
}
inline QString typeBlob()
{
    return QStringLiteral("blob");
}
inline QString typeBoolean()
{
    return QStringLiteral("booléen");
}
inline QString typeCode(int code)
{
    // Fallback for a type code with no text of its own: typeCode(14) gives "type 14".
    return QStringLiteral("type %1").arg(code);
}
/// "is not a valid …": the kind of value with its article ("un entier").
inline QString notAValid(const QString &value, const QString &kindWithArticle)
{
    // notAValid("12a", anInteger()) gives "« 12a » n'est pas un entier valide", with no final
    // stop.
    return QStringLiteral("« %1 » n'est pas %2 valide").arg(value, kindWithArticle);
}
inline QString anInteger()
{
    // Each value kind carries its own article, un or une, so notAValid inserts it unchanged.
    return QStringLiteral("un entier");
}
inline QString aNumber()
{
    return QStringLiteral("un nombre");
}
inline QString aText()
{
    return QStringLiteral("un texte");
}
inline QString aDate()
{
    return QStringLiteral("une date");
}
inline QString aTime()
{
    return QStringLiteral("une heure");
}
inline QString aTimestamp()
{
    return QStringLiteral("un horodatage");
}
inline QString loginRefused()
{
    // Points the reader to the station.ini key that holds the password, without showing the value.
    return QStringLiteral("La base de données refuse l'utilisateur ou le mot de passe de la station "
                          "(station.ini, [database] password=).");
}
/// server: the host as the database text names it; may be empty.
inline QString serverUnreachable(const QString &server)
{
    // An empty server name selects the sentence without a name, instead of printing empty
    // guillemets.
    return server.isEmpty()
        ? QStringLiteral("Le serveur de la base de données ne répond pas.")
        : QStringLiteral("Le serveur de la base de données « %1 » ne répond pas.").arg(server);
}
inline QString noAnswer()
{
    // A lowercase fragment with no stop, suited to follow a colon in another message.
    // boardStopped(noAnswer()) ends with "pas de réponse".
    return QStringLiteral("pas de réponse");
}
inline QString notAUserKey(const QString &key)
{
    return QStringLiteral("« %1 » n'est pas une clé d'utilisateur").arg(key);
}

// Settings (station.ini)

inline QString cannotReadFile(const QString &path, const QString &why)
{
    return QStringLiteral("Impossible de lire « %1 » : %2").arg(path, why);
}
inline QString notUtf8File(const QString &path)
{
    return QStringLiteral("« %1 » n'est pas un texte UTF-8 : enregistrez-le en UTF-8.").arg(path);
}
inline QString notSeconds(const QString &key, const QString &value)
{
    // notSeconds("timeout", "abc") gives "station.ini : timeout=abc n'est pas un nombre de
    // secondes."
    return QStringLiteral("station.ini : %1=%2 n'est pas un nombre de secondes.").arg(key, value);
}
inline QString unknownIniCodepage(const QString &codepage)
{
    return QStringLiteral("Page de code inconnue « %1 » (station.ini, [database] codepage=).").arg(codepage);
}

// Voice

/// As the clip lookup has always said it.
inline QString resourceNotFound(const QString &name)
{
    return QStringLiteral("Resource %1 not found").arg(name);
}
inline QString clipNotPlayable(const QString &name, const QString &why)
{
    // why is one of the clip reasons below, which start in lowercase to follow the colon.
    // clipNotPlayable("FA3", clipNoData()) gives "Le son FA3 ne peut pas être joué : il n'a pas de
    // bloc de données", with no final stop.
    return QStringLiteral("Le son %1 ne peut pas être joué : %2").arg(name, why);
}
inline QString clipInOtherFormat(const QString &format, const QString &before)
{
    // format and before are sound descriptions of the kind soundFormat builds.
    return QStringLiteral("il est en %1, les sons précédents en %2").arg(format, before);
}
inline QString clipNotWave()
{
    return QStringLiteral("ce n'est pas un fichier RIFF/WAVE");
}
inline QString clipTruncated(qint64 size, qint64 expected)
{
    // size comes first and expected second: clipTruncated(100, 4000) gives "le fichier est tronqué
    // (100 octets sur 4000)".
    return QStringLiteral("le fichier est tronqué (%1 octets sur %2)").arg(size).arg(expected);
}
inline QString clipTruncatedInChunk(const QString &chunk)
{
    return QStringLiteral("le fichier est tronqué dans son bloc « %1 »").arg(chunk);
}
inline QString clipFormatChunkShort(qint64 size)
{
    // The minimum of 16 is fixed in the text; only the actual size is an argument.
    return QStringLiteral("son bloc de format fait %1 octets, il en faut au moins 16").arg(size);
}
inline QString clipNotPcm(int tag)
{
    return QStringLiteral("ses échantillons sont au format %1 et non en PCM linéaire").arg(tag);
}
inline QString clipBitsPerSample(int bits)
{
    return QStringLiteral("il a %1 bits par échantillon, seuls 16 sont joués").arg(bits);
}
inline QString clipFormatUnplayable(const QString &format)
{
    return QStringLiteral("son format (%1) n'est jouable par aucune carte son").arg(format);
}
inline QString clipFormatContradicts(int blockAlign, qint64 bytesPerSecond)
{
    // blockAlign fills %1 and bytesPerSecond fills %2, through two chained arg calls.
    return QStringLiteral("son bloc de format se contredit (alignement de bloc %1, %2 octets par seconde)")
        .arg(blockAlign)
        .arg(bytesPerSecond);
}
inline QString clipDataBeforeFormat()
{
    // These reasons refer to the clip by pronoun (il, ses, son), so they read correctly only after
    // a text that names it, as clipNotPlayable does.
    return QStringLiteral("ses données précèdent son bloc de format");
}
inline QString clipDataCutInSample()
{
    return QStringLiteral("ses données s'arrêtent au milieu d'un échantillon");
}
inline QString clipNoData()
{
    return QStringLiteral("il n'a pas de bloc de données");
}
inline QString clipNoFormat()
{
    return QStringLiteral("il n'a pas de bloc de format");
}
inline QString soundMono()
{
    return QStringLiteral("mono");
}
inline QString soundStereo()
{
    return QStringLiteral("stéréo");
}
inline QString soundChannels(int channels)
{
    // soundMono, soundStereo and soundChannels supply the layout word for soundFormat;
    // soundChannels(6) gives "6 canaux".
    return QStringLiteral("%1 canaux").arg(channels);
}
inline QString soundFormat(int sampleRate, const QString &layout, int bits)
{
    // soundFormat(44100, soundStereo(), 16) gives "44100 Hz, stéréo, 16 bits", without the PCM
    // word that voiceFormat adds.
    return QStringLiteral("%1 Hz, %2, %3 bits").arg(sampleRate).arg(layout).arg(bits);
}
inline QString soundDeviceCannotPlay(const QString &device, const QString &format)
{
    return QStringLiteral("La carte son %1 ne peut pas jouer %2").arg(device, format);
}
inline QString soundDeviceCannotOpen(const QString &device, const QString &why)
{
    return QStringLiteral("La carte son %1 ne peut pas être ouverte : %2").arg(device, why);
}
inline QString soundDeviceCannotPlayBecause(const QString &device, const QString &format, const QString &why)
{
    // The same sentence as soundDeviceCannotPlay with the reason added after a colon. The
    // three-value arg fills device, format and why in one pass.
    return QStringLiteral("La carte son %1 ne peut pas jouer %2 : %3").arg(device, format, why);
}
inline QString recordingSinkUnavailable()
{
    return QStringLiteral("pas de carte son (sortie d'enregistrement rendue indisponible)");
}
inline QString recordingSinkOpenedTwice()
{
    return QStringLiteral("RecordingSink : un flux a été ouvert deux fois sans close()");
}
inline QString recordingSinkWriteOutside(const QString &clip)
{
    return QStringLiteral("RecordingSink : %1 écrit hors d'un flux").arg(clip);
}
inline QString negativeOrderNumber(int number)
{
    // Shows the rejected number itself, minus sign included.
    return QStringLiteral("Le numéro de commande %1 ne peut pas être annoncé : il est négatif.").arg(number);
}
inline QString cannotWriteFile(const QString &path, const QString &why)
{
    return QStringLiteral("Impossible d'écrire « %1 » : %2").arg(path, why);
}
inline QString cannotWriteFile(const QString &path)
{
    // Two overloads: the first adds the reason after a colon, while this one ends the sentence
    // right after the quoted path.
    return QStringLiteral("Impossible d'écrire « %1 ».").arg(path);
}

// Labels

inline QString noPrinter(const QString &job)
{
    // Quotes the job name and says that no printer is installed at all, whereas printFailed also
    // names the printer that was tried.
    return QStringLiteral(
               "L'étiquette « %1 » n'a pas été imprimée : aucune imprimante n'est installée sur cet "
               "ordinateur.")
        .arg(job);
}
inline QString printFailed(const QString &job, const QString &printer)
{
    return QStringLiteral("L'étiquette « %1 » n'a pas pu être imprimée sur « %2 ».").arg(job, printer);
}
inline QString layoutCannotBePrinted(const QString &file, const QString &why)
{
    // The layout messages take why from the layout reasons below. layoutDamaged,
    // layoutCannotBeRead and layoutNotSaved put a stop after it; layoutCannotBePrinted does not.
    return QStringLiteral("Le modèle d'étiquette « %1 » ne peut pas être imprimé : %2").arg(file, why);
}
inline QString layoutDamaged(const QString &file, const QString &why)
{
    return QStringLiteral("Le modèle d'étiquette « %1 » est endommagé : %2.").arg(file, why);
}
inline QString layoutCannotBeRead(const QString &file, const QString &why)
{
    return QStringLiteral("Le modèle d'étiquette « %1 » ne peut pas être lu : %2.").arg(file, why);
}
inline QString layoutNotSaved(const QString &file, const QString &why)
{
    return QStringLiteral("Le modèle d'étiquette « %1 » n'a pas pu être enregistré : %2.").arg(file, why);
}
inline QString layoutHasNoFileName()
{
    return QStringLiteral("Le modèle d'étiquette n'a pas encore de nom de fichier.");
}
inline QString layoutNoElement()
{
    // The layout reasons start in lowercase and have no final stop, because the messages above
    // supply the capital and the stop.
    return QStringLiteral("il ne contient aucun élément XML");
}
inline QString layoutWrongRoot(const QString &root, const QString &expected)
{
    // root and expected are element names that the text wraps in angle brackets, so they are
    // passed without brackets.
    return QStringLiteral("son élément racine est <%1> et non <%2> : ce n'est pas un modèle d'étiquette")
        .arg(root, expected);
}
inline QString layoutNotXml(qint64 line, qint64 column, const QString &why)
{
    // line and column are qint64. The three chained arg calls fill line, column and the reason, in
    // that order.
    return QStringLiteral("ce n'est pas du XML lisible (ligne %1, colonne %2 : %3)")
        .arg(line)
        .arg(column)
        .arg(why);
}
inline QString layoutNumberOutOfRange(const QString &owner, const QString &name, const QString &value,
                                      double min, double max)
{
    // The first arg call fills owner, name and value in one pass. Then min and max fill %4 and %5
    // in the default format of arg(double). owner comes from the layoutOwner texts, as in "la page
    // « P1 » a Width=\"0\" ; …".
    return QStringLiteral("%1 a %2=\"%3\" ; une étiquette n'accepte là qu'un nombre de %4 à %5")
        .arg(owner, name, value)
        .arg(min)
        .arg(max);
}
inline QString layoutMarginsLeaveNothing(const QString &owner)
{
    // layoutMarginsLeaveNothing(layoutOwnerPage("P1")) gives "les marges de la page « P1 » ne
    // laissent rien de son papier".
    return QStringLiteral("les marges de %1 ne laissent rien de son papier").arg(owner);
}
inline QString layoutOwnerReport()
{
    // The owner texts start in lowercase with their article, so they fit inside another sentence.
    return QStringLiteral("le modèle");
}
inline QString layoutOwnerPage(const QString &name)
{
    return QStringLiteral("la page « %1 »").arg(name);
}
inline QString layoutOwnerBand(const QString &name)
{
    return QStringLiteral("la bande « %1 »").arg(name);
}
inline QString layoutOwnerObject(const QString &name)
{
    return QStringLiteral("l'objet « %1 »").arg(name);
}
inline QString bandOverUnknownDataset(const QString &band, const QString &dataset)
{
    // band and dataset are both quoted and filled in one arg call.
    return QStringLiteral(
               "La bande « %1 » de l'étiquette parcourt le jeu de données « %2 », que la station n'a "
               "pas.")
        .arg(band, dataset);
}
inline QString aLabelText()
{
    // aLabelText and theLabelObject give the capitalised subject that fieldNotInDataset and
    // fieldOfUnknownDataset begin with.
    return QStringLiteral("Un texte de l'étiquette");
}
inline QString theLabelObject(const QString &name)
{
    return QStringLiteral("L'objet « %1 » de l'étiquette").arg(name);
}
inline QString fieldNotInDataset(const QString &where, const QString &field, const QString &dataset,
                                 const QString &fields)
{
    // fields is inserted as given, so the caller decides how the available names are joined.
    // (aLabelText(), "PRIX", "Ventes", "NUM, QTE") gives "Un texte de l'étiquette affiche le champ
    // « PRIX » de « Ventes », qui n'a pas ce champ (il a NUM, QTE)."
    return QStringLiteral("%1 affiche le champ « %2 » de « %3 », qui n'a pas ce champ (il a %4).")
        .arg(where, field, dataset, fields);
}
inline QString fieldOfUnknownDataset(const QString &where, const QString &field, const QString &dataset)
{
    // Same subject texts as fieldNotInDataset, but for a dataset the station lacks entirely rather
    // than a missing field.
    return QStringLiteral("%1 affiche le champ « %2 » du jeu de données « %3 », que la station n'a pas.")
        .arg(where, field, dataset);
}

// Start-up (Ch.txt, langue.txt, translation catalog)

inline QString applicationName()
{
    return QStringLiteral("Station cuisine");
}
inline QString connectionFileCannotOpen(const QString &path, const QString &why)
{
    // These connection-file texts quote the path with straight double quotes, unlike the
    // guillemets used in the settings texts.
    return QStringLiteral("Impossible d'ouvrir le fichier de connexion \"%1\" : %2").arg(path, why);
}
inline QString connectionFileCannotRead(const QString &path, const QString &why)
{
    return QStringLiteral("Impossible de lire le fichier de connexion \"%1\" : %2").arg(path, why);
}
inline QString unknownCodepage(const QString &codepage)
{
    return QStringLiteral("Page de code inconnue : \"%1\"").arg(codepage);
}
inline QString connectionLineDatabase()
{
    // connectionLineDatabase and connectionLineServer are passed as what to connectionFileEmpty
    // and connectionFileShort.
    return QStringLiteral("la base de données");
}
inline QString connectionLineServer()
{
    return QStringLiteral("le nom du serveur");
}
inline QString connectionFileEmpty(const QString &path, int line, const QString &what)
{
    // connectionFileEmpty("Ch.txt", 1, connectionLineDatabase()) gives "Le fichier de connexion
    // \"Ch.txt\" est vide : la ligne 1 (la base de données) manque."
    return QStringLiteral("Le fichier de connexion \"%1\" est vide : la ligne %2 (%3) manque.")
        .arg(path)
        .arg(line)
        .arg(what);
}
inline QString connectionFileShort(const QString &path, qsizetype lines, int line, const QString &what)
{
    // lines is how many lines the file has, and line is the missing one. Four chained arg calls
    // fill path, lines, line and what, in that order.
    return QStringLiteral("Le fichier de connexion \"%1\" n'a que %2 ligne(s) : la ligne %3 (%4) manque.")
        .arg(path)
        .arg(lines)
        .arg(line)
        .arg(what);
}
inline QString languageFileCannotRead(const QString &name, const QString &why)
{
    // The language file name is inserted bare, without quotes.
    return QStringLiteral("Impossible de lire le fichier de langue %1 : %2").arg(name, why);
}
inline QString languageFileCannotWrite(const QString &name, const QString &why)
{
    return QStringLiteral("Impossible d'écrire le fichier de langue %1 : %2").arg(name, why);
}
inline QString unknownPageCode(const QString &codepage)
{
    return QStringLiteral("Code de page inconnu : %1").arg(codepage);
}
inline QString catalogCannotRead(const QString &name, const QString &why)
{
    return QStringLiteral("Impossible de lire le catalogue de traduction %1 : %2").arg(name, why);
}
inline QString catalogNotUtf8(const QString &name)
{
    return QStringLiteral("Catalogue de traduction %1 : ce n'est pas un texte UTF-8").arg(name);
}
inline QString catalogLineError(const QString &name, qsizetype line, const QString &why)
{
    // Wraps one of the catalog reasons below with the catalog name and line number.
    // catalogLineError("fr.txt", 12, catalogMissingEquals()) gives "Catalogue de traduction
    // fr.txt, ligne 12 : '=' manquant".
    return QStringLiteral("Catalogue de traduction %1, ligne %2 : %3").arg(name).arg(line).arg(why);
}
inline QString catalogUnknownEscape(QChar escape)
{
    // The doubled backslash in the source is a single backslash in the text, so
    // catalogUnknownEscape('q') gives "séquence \q inconnue".
    return QStringLiteral("séquence \\%1 inconnue").arg(escape);
}
inline QString catalogMissingQuote()
{
    return QStringLiteral("guillemet fermant manquant");
}
inline QString catalogQuotedTextExpected()
{
    return QStringLiteral("un texte entre guillemets suit le nom de la fenêtre et un point");
}
inline QString catalogEqualsAfterQuote()
{
    return QStringLiteral("'=' attendu après le texte entre guillemets");
}
inline QString catalogMissingEquals()
{
    return QStringLiteral("'=' manquant");
}
inline QString catalogInvalidKey(const QString &key)
{
    return QStringLiteral("clé invalide « %1 »").arg(key);
}
inline QString catalogTextAfterQuote()
{
    return QStringLiteral("texte après le guillemet fermant");
}
inline QString catalogBadSection()
{
    return QStringLiteral("en-tête de section invalide");
}
inline QString catalogSectionTwice(const QString &culture)
{
    // culture is shown inside square brackets, as a section header is written.
    return QStringLiteral("section [%1] donnée deux fois").arg(culture);
}
inline QString catalogTextBeforeSection()
{
    return QStringLiteral("texte avant la première section");
}
inline QString catalogKeyTwice(const QString &culture)
{
    return QStringLiteral("clé donnée deux fois dans la section [%1]").arg(culture);
}
inline QString languageButtonFrench()
{
    return QStringLiteral("Fr");
}
inline QString languageButtonArabic()
{
    return QStringLiteral("Ar");
}

// Login dialog

inline QString loginCaption()
{
    return QStringLiteral("Passw");
}
inline QString loginVersion()
{
    return QStringLiteral("Version :");
}
inline QString loginTitle()
{
    return QStringLiteral("Appel Cuisine \u2014 station de commandes de la cuisine");
}
inline QString loginUser()
{
    return QStringLiteral("Utilisateur");
}
inline QString loginPassword()
{
    return QStringLiteral("Mot de passe");
}
inline QString loginPasswordHint()
{
    return QStringLiteral("Saisse le mot de passe");
}
inline QString loginEnter()
{
    return QStringLiteral("Entrer");
}
inline QString loginQuit()
{
    return QStringLiteral("Quitter");
}
inline QString loginSupport()
{
    return QStringLiteral("Assistance : votre installateur");
}
inline QString loginErrorCaption()
{
    return QStringLiteral("Erreur");
}
inline QString wrongUser()
{
    return QStringLiteral("utilisateur eronnée");
}
inline QString threeAttempts()
{
    return QStringLiteral("Vous n'avez le droit qu'au 3 essais...");
}

// Main window

inline QString mainCaption()
{
    return QStringLiteral("Cuisine - Appel des commandes");
}
inline QString noValidatedLine()
{
    return QStringLiteral("Aucune commande validée");
}
inline QString printOptionBox()
{
    return QStringLiteral("Imprimer le Ticket");
}
inline QString secondScreen()
{
    return QStringLiteral("2eme Ecran");
}
inline QString workingDate()
{
    return QStringLiteral("Date de Travail");
}
inline QString today()
{
    return QStringLiteral("Aujourd'hui");
}
inline QString yesterday()
{
    return QStringLiteral("Hier");
}
inline QString history()
{
    return QStringLiteral("Historique");
}
inline QString columnNumber()
{
    return QStringLiteral("N°");
}
inline QString columnTable()
{
    return QStringLiteral("Table");
}
inline QString columnDate()
{
    return QStringLiteral("Date");
}
inline QString columnQuantity()
{
    return QStringLiteral("Qte");
}
inline QString columnTime()
{
    return QStringLiteral("Heure");
}
inline QString editTicket()
{
    return QStringLiteral("Modifier le Ticket");
}
inline QString recall()
{
    // These button captions hold a CR LF pair between their two parts, so each caption spans two
    // lines.
    return QStringLiteral("Deuxième\r\nAppel");
}
inline QString reprint()
{
    return QStringLiteral("Imprimer\r\nLe Ticket");
}
inline QString orderList()
{
    return QStringLiteral("Liste des\r\nCommanedes");
}
inline QString withdrawLine()
{
    return QStringLiteral("dévalider la\r\nCommande");
}
inline QString quit()
{
    return QStringLiteral("Quitter");
}
inline QString statusUser()
{
    return QStringLiteral("Utilisateur");
}
inline QString statusAdmin()
{
    return QStringLiteral("Admin");
}
inline QString statusWorkstation()
{
    return QStringLiteral("Poste de Travail ");
}
/// The key mark painted in a tile's corner.
inline QString tileKey()
{
    return QStringLiteral("cle");
}
inline QString boardStopped(const QString &why)
{
    return QStringLiteral("Le tableau n'est plus actualisé : %1").arg(why);
}
inline QString boardUnreachable(const QString &detail)
{
    // detail goes on its own line after the fixed sentence.
    return QStringLiteral("La base de données est injoignable : le tableau n'est plus actualisé, "
                          "reconnexion automatique en cours.\n%1")
        .arg(detail);
}
inline QString noSound()
{
    return QStringLiteral("Sans son : les numéros ne sont pas annoncés");
}
inline QString notValidatedUnreachable()
{
    return QStringLiteral("La base de données est injoignable : la commande n'a pas été validée.");
}

// Validated-orders dialog

inline QString ordersCaption()
{
    return QStringLiteral("Liste Commande  ");
}
inline QString ordersBack()
{
    return QStringLiteral("Retour");
}
inline QString ordersEmpty()
{
    return QStringLiteral("Aucune commande validée à cette date");
}
inline QString ordersWithdraw()
{
    return QStringLiteral("dévalider la Commande");
}
inline QString ordersColumnNumber()
{
    return QStringLiteral("N° Vente ");
}
inline QString ordersColumnDate()
{
    return QStringLiteral("Date Vente");
}
inline QString ordersColumnTime()
{
    return QStringLiteral("Heure");
}
inline QString ordersColumnTable()
{
    return QStringLiteral("N° table");
}
inline QString ordersUnreachable()
{
    return QStringLiteral("La base de données est injoignable : la liste n'est plus actualisée, "
                          "reconnexion automatique en cours.");
}
inline QString notWithdrawnUnreachable()
{
    return QStringLiteral("La base de données est injoignable : la commande n'a pas été dévalidée.");
}

// Customer display

inline QString displayCaption()
{
    return QStringLiteral("التذكرة رقم");
}

// Date editor

inline QString dateClear()
{
    return QStringLiteral("Effacer");
}
inline QString dateNow()
{
    return QStringLiteral("Maintenant");
}
inline QString dateToday()
{
    // Returns the same text as today() in the main window section.
    return QStringLiteral("Aujourd'hui");
}

// Label designer

inline QString designerHeight()
{
    return QStringLiteral("Hauteur");
}
inline QString designerPage()
{
    return QStringLiteral("Page");
}
inline QString designerWidth()
{
    return QStringLiteral("Largeur");
}
inline QString designerTop()
{
    return QStringLiteral("Haut");
}
inline QString designerLeft()
{
    return QStringLiteral("Gauche");
}
inline QString designerColour()
{
    return QStringLiteral("Couleur...");
}
inline QString designerFileFilter()
{
    // A file-dialog filter in the usual Qt form: a label followed by the *.fr3 pattern in
    // brackets.
    return QStringLiteral("Étiquettes (*.fr3)");
}
inline QString designerFrameWidth()
{
    return QStringLiteral("Épaisseur");
}
inline QString designerAlignLeft()
{
    return QStringLiteral("À gauche");
}
inline QString designerAlignRight()
{
    return QStringLiteral("À droite");
}
inline QString designerUntitled()
{
    return QStringLiteral("sans nom");
}
inline QString designerVertical()
{
    return QStringLiteral("Vertical");
}
inline QString designerText()
{
    return QStringLiteral("Texte");
}
inline QString designerDelete()
{
    return QStringLiteral("Supprimer");
}
inline QString designerDeleteObjects()
{
    return QStringLiteral("Supprimer les objets");
}
inline QString designerDeleteObject()
{
    return QStringLiteral("Supprimer l'objet");
}
inline QString designerStyle()
{
    return QStringLiteral("Style");
}
inline QString designerNoFill()
{
    return QStringLiteral("Sans fond");
}
inline QString designerUnderlineMark()
{
    // designerUnderlineMark, designerItalicMark, designerBoldMark and designerStrikeOutMark each
    // return a single letter.
    return QStringLiteral("S");
}
inline QString designerRedo()
{
    return QStringLiteral("Rétablir");
}
inline QString designerNothingToPrint()
{
    return QStringLiteral("Rien à imprimer.");
}
inline QString designerWordWrap()
{
    return QStringLiteral("Retour à la ligne");
}
inline QString designerGeometry()
{
    return QStringLiteral("Position et taille");
}
inline QString designerFont()
{
    return QStringLiteral("Police");
}
inline QString designerLandscape()
{
    return QStringLiteral("Paysage");
}
inline QString designerNewText()
{
    return QStringLiteral("Nouveau texte");
}
inline QString designerFontName()
{
    return QStringLiteral("Nom");
}
inline QString designerEditText()
{
    return QStringLiteral("Modifier le texte");
}
inline QString designerTopMargin()
{
    return QStringLiteral("Marge haute");
}
inline QString designerLeftMargin()
{
    return QStringLiteral("Marge gauche");
}
inline QString designerRightMargin()
{
    return QStringLiteral("Marge droite");
}
inline QString designerBottomMargin()
{
    return QStringLiteral("Marge basse");
}
inline QString designerJustified()
{
    return QStringLiteral("Justifié");
}
inline QString designerInsertField()
{
    return QStringLiteral("Insérer le champ");
}
inline QString designerItalicMark()
{
    return QStringLiteral("I");
}
inline QString designerHorizontal()
{
    return QStringLiteral("Horizontal");
}
inline QString designerBandHeight()
{
    return QStringLiteral("Hauteur de la bande");
}
inline QString designerBoldMark()
{
    return QStringLiteral("G");
}
inline QString designerFill()
{
    return QStringLiteral("Fond");
}
inline QString designerClose()
{
    return QStringLiteral("Fermer");
}
inline QString designerSave()
{
    return QStringLiteral("Enregistrer");
}
inline QString designerSaveAs()
{
    return QStringLiteral("Enregistrer sous...");
}
inline QString designerSaveChanges()
{
    return QStringLiteral("Enregistrer les modifications de l'étiquette ?");
}
inline QString designerSaveLabel()
{
    return QStringLiteral("Enregistrer l'étiquette");
}
inline QString designerAlignTop()
{
    return QStringLiteral("En haut");
}
inline QString designerAlignBottom()
{
    return QStringLiteral("En bas");
}
inline QString designerMoveObjects()
{
    return QStringLiteral("Déplacer les objets");
}
inline QString designerMoveObject()
{
    return QStringLiteral("Déplacer l'objet");
}
inline QString designerRight()
{
    return QStringLiteral("Droite");
}
inline QString designerSides()
{
    return QStringLiteral("Côtés");
}
inline QString designerTextColour()
{
    return QStringLiteral("Couleur du texte");
}
inline QString designerFillColour()
{
    return QStringLiteral("Couleur du fond");
}
inline QString designerChangeFill()
{
    return QStringLiteral("Changer le fond");
}
inline QString designerChangeFrame()
{
    return QStringLiteral("Changer le cadre");
}
inline QString designerChangeFont()
{
    return QStringLiteral("Changer la police");
}
inline QString designerChangePage()
{
    return QStringLiteral("Changer la page");
}
inline QString designerChangeBandHeight()
{
    return QStringLiteral("Changer la hauteur de la bande");
}
inline QString designerChangeAlignment()
{
    return QStringLiteral("Changer l'alignement");
}
inline QString designerCentred()
{
    return QStringLiteral("Centré");
}
inline QString designerFrameAndFill()
{
    return QStringLiteral("Cadre et fond");
}
inline QString designerBottom()
{
    return QStringLiteral("Bas");
}
inline QString designerStrikeOutMark()
{
    return QStringLiteral("B");
}
inline QString designerAlignMiddle()
{
    return QStringLiteral("Au milieu");
}
inline QString designerPreview()
{
    return QStringLiteral("Aperçu");
}
inline QString designerUndo()
{
    return QStringLiteral("Annuler");
}
inline QString designerAlignment()
{
    return QStringLiteral("Alignement");
}
inline QString designerAddText()
{
    return QStringLiteral("Ajouter un texte");
}
inline QString designerFields(const QString &dataset)
{
    // The dataset name is quoted with straight double quotes and followed by a colon.
    return QStringLiteral("Champs de \"%1\" :").arg(dataset);
}
inline QString designerCaption(const QString &file, const QString &modifiedMark)
{
    // designerCaption("a.fr3", designerModifiedMark()) gives "Modifier le Ticket - a.fr3 *", and
    // an empty mark leaves the file name bare.
    return QStringLiteral("Modifier le Ticket - %1%2").arg(file, modifiedMark);
}
inline QString designerBandHeightOf(const QString &band)
{
    return QStringLiteral("Hauteur de %1").arg(band);
}
inline QString designerPageCount(qsizetype pages)
{
    // The current page is fixed at 1 and only the total varies: designerPageCount(3) gives "Page 1
    // sur 3."
    return QStringLiteral("Page 1 sur %1.").arg(pages);
}
inline QString designerModifiedMark()
{
    // The leading space keeps the star apart from the file name in designerCaption.
    return QStringLiteral(" *");
}

// Voice
/// The status bar's notice at start-up when recordings of the Voix folder were
/// refused, and the first line of its tool tip (the reasons follow).
inline QString voiceFilesRefused(const QStringList &files)
{
    // One file gives its name alone. Any other count, an empty list included, gives the count and
    // the names joined by ", ". Two files A.wav and B.wav give "Voix : 2 fichiers refusés : A.wav,
    // B.wav". first() is reached only when the list holds exactly one name.
    return files.size() == 1 ? QStringLiteral("Voix : %1 refusé").arg(files.first())
                             : QStringLiteral("Voix : %1 fichiers refusés : %2")
                                   .arg(files.size())
                                   .arg(files.join(QStringLiteral(", ")));
}
inline QString voiceBuiltInInstead()
{
    // Ends with a colon, so the reasons can follow it.
    return QStringLiteral("La voix d'origine les remplace :");
}
/// Reasons for refusing a recording, each naming its file.
inline QString voiceUnknownName(const QString &file)
{
    // The file name fills %1; the list of accepted names is part of the literal, not computed.
    return QStringLiteral("%1 : aucune annonce ne porte ce nom (TALABIA, FA0 à FA100, FA200 à FA900, WA, "
                          "WAJBA, suivi de .wav)")
        .arg(file);
}
inline QString voiceDuplicate(const QString &file, const QString &kept)
{
    // kept appears twice through %2: voiceDuplicate("fa1.wav", "FA1.wav") gives "fa1.wav : la même
    // annonce que FA1.wav, seul FA1.wav est pris".
    return QStringLiteral("%1 : la même annonce que %2, seul %2 est pris").arg(file, kept);
}
inline QString voiceUnreadable(const QString &file, const QString &why)
{
    return QStringLiteral("%1 : ne peut pas être lu (%2)").arg(file, why);
}
inline QString voiceNotWave(const QString &file)
{
    return QStringLiteral("%1 : ce n'est pas un fichier WAVE").arg(file);
}
inline QString voiceDamaged(const QString &file)
{
    return QStringLiteral("%1 : fichier WAVE abîmé ou tronqué").arg(file);
}
inline QString voiceWrongFormat(const QString &file, const QString &has, const QString &needed)
{
    // has and needed are format texts of the kind voiceFormat builds.
    return QStringLiteral("%1 : enregistré en %2, il faut %3").arg(file, has, needed);
}
inline QString voiceNoSound(const QString &file)
{
    return QStringLiteral("%1 : ne contient aucun son").arg(file);
}
inline QString voiceTooLong(const QString &file, double seconds, double most)
{
    // QString::number with 'f' ignores the locale and rounds. voiceTooLong("WA.wav", 12.34, 10)
    // gives "WA.wav : dure 12.3 s, une annonce en prend au plus 10 s".
    return QStringLiteral("%1 : dure %2 s, une annonce en prend au plus %3 s")
        .arg(file, QString::number(seconds, 'f', 1), QString::number(most, 'f', 0));
}
/// A recording's format, for the reasons above: "44100 Hz, stéréo, 16 bits PCM".
inline QString voiceFormat(int sampleRate, int channels, int bitsPerSample, bool pcm)
{
    // Produces the same layout words as soundMono, soundStereo and soundChannels, but from its own
    // literals. voiceFormat(8000, 1, 8, false) gives "8000 Hz, mono, 8 bits non PCM (compressé ou
    // en virgule flottante)".
    const QString layout = channels == 1 ? QStringLiteral("mono")
        : channels == 2                  ? QStringLiteral("stéréo")
                                         : QStringLiteral("%1 canaux").arg(channels);
    return QStringLiteral("%1 Hz, %2, %3 bits %4")
        .arg(sampleRate)
        .arg(layout)
        .arg(bitsPerSample)
        .arg(pcm ? QStringLiteral("PCM") : QStringLiteral("non PCM (compressé ou en virgule flottante)"));
}
/// kitchen-tool clips: where a clip comes from when no recording replaces it.
inline QString voiceBuiltIn()
{
    return QStringLiteral("voix d'origine");
}

// Label designer: opening and zoom
/// The designer's zoom that shows the whole page as large as the canvas allows.
inline QString designerWholePage()
{
    return QStringLiteral("Page entière");
}

// Customer display on the web

inline QString webDisplayBadAddress(const QString &value)
{
    // The example address in the text is fixed; value is the rejected setting exactly as written.
    return QStringLiteral("station.ini : [display] web=%1 n'est pas une adresse suivie d'un port "
                          "(par exemple 0.0.0.0:8080)")
        .arg(value);
}

inline QString webDisplayBadSound(const QString &value)
{
    // Names yes and no as the only accepted values.
    return QStringLiteral("station.ini : [display] websound=%1 doit valoir yes ou no").arg(value);
}

inline QString webDisplayCannotListen(const QString &address, const QString &reason)
{
    // address and reason are filled in one arg call, and the reason follows a colon.
    return QStringLiteral("L'affichage client sur le web ne peut pas écouter sur %1 : %2")
        .arg(address, reason);
}

/// The page's title in the browser.
inline QString webDisplayPageTitle()
{
    return QStringLiteral("Affichage client");
}

/// Shown on the page until someone touches it, when it may say the numbers.
inline QString webDisplayTouchForSound()
{
    return QStringLiteral("Touchez l'écran pour entendre l'appel des numéros");
}

/// Shown on the page while the station cannot be reached.
inline QString webDisplayReconnecting()
{
    return QStringLiteral("Station injoignable : reconnexion…");
}

inline QString webDisplayNotFound()
{
    return QStringLiteral("Page introuvable");
}

inline QString webDisplayBadRequest()
{
    return QStringLiteral("Requête incomprise");
}

inline QString webDisplayOnlyGet()
{
    // Names GET as the one method the page is read with.
    return QStringLiteral("Cette page ne se lit qu'avec GET");
}

// Labels
inline QString labelAddLine()
{
    return QStringLiteral("Ajouter une ligne");
}
inline QString labelAddShape()
{
    return QStringLiteral("Ajouter une forme");
}
inline QString labelAddPicture()
{
    return QStringLiteral("Ajouter une image");
}
inline QString labelAddBarcode()
{
    return QStringLiteral("Ajouter un code-barres");
}
inline QString labelDuplicate()
{
    return QStringLiteral("Dupliquer");
}
inline QString labelAddBand()
{
    return QStringLiteral("Ajouter une bande");
}
inline QString labelRemoveBand()
{
    return QStringLiteral("Supprimer la bande");
}
inline QString labelBandProperties()
{
    return QStringLiteral("Changer la bande");
}
inline QString labelPictureFiles()
{
    // Another file-dialog filter, listing five image extensions, with both jpg and jpeg.
    return QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)");
}
/// The kinds of band the designer adds, by their place in LabelBand::Kind.
inline QString labelBandKind(int kind)
{
    // Built once as a static array of 15 narrow string literals.
    static const char *const names[]
        = { "Titre du rapport",   "En-tête de page",     "Données",          "Résumé",
            "Pied de page",       "En-tête des données", "Pied des données", "Détail",
            "Sous-détail",        "En-tête de groupe",   "Pied de groupe",   "Enfant",
            "En-tête de colonne", "Pied de colonne",     "Superposition" };
    // Bounds-checked: kind 2 gives "Données" and kind 14 "Superposition", while -1 or anything
    // from 15 up gives an empty QString. The names are decoded as UTF-8, so their accents come out
    // right only when narrow literals are stored as UTF-8.
    return kind >= 0 && kind < int(std::size(names)) ? QString::fromUtf8(names[kind]) : QString();
}
inline QString labelPictureUnreadable(const QString &path)
{
    return QStringLiteral("L'image « %1 » ne peut pas être lue.").arg(path);
}

// Configuration
inline QString connectionFileNoDatabase(const QString &path)
{
    return QStringLiteral("Le fichier de connexion \"%1\" ne donne aucune base de données sur sa ligne 1.")
        .arg(path);
}

// Label printing
/// A print asked of a station that was given no printer (a program's fault, not the cook's).
inline QString noLabelPrinter()
{
    // Unlike noPrinter, takes no job name.
    return QStringLiteral("Aucune imprimante n'est choisie pour les étiquettes : rien n'a été imprimé.");
}

} // namespace StationTexts
