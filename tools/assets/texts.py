"""The game's texts in every language, written out as the files in lang/.

Each file is ISO 8859-1 with CR LF line ends: the reader drops the last byte
of every value, which is the carriage return. The files are named so that
English sorts first.

Every text is keyed by its line number, so that adding one never moves
another. Lines: 1-2 splash, 3-4 menu items, 5-7 pause, 8-10 status line
formats (one %i each); achievement `id` has its title (at most 20 bytes) at
line 9 + 2 * id and its description (at most 100 bytes) at 10 + 2 * id, for
every id the store allows (1 to 50, lines 11 to 110). A description longer
than 48 characters is shown on two lines, split at its last blank within the
first 48 characters. The game's own lines start above them, at 111: the
achievements screen's heading, the points line (two %i: earned, then total),
the title and description of a secret still locked, its prompt, the menu's
hint that opens it, and what it says when there is no store to show.

A prompt that names a button names the console's and the keyboard's
("START/Return: continue"), the key as that language's keyboards call it.
Each screen text must end inside the 320-pixel screen, drawn in the game's
font where its screen puts it: the places are in screens/text_places.h, and
the test LanguageTexts.EveryTextFitsWhereItIsDrawn measures every language.
"""

import os

AUTHOR = "Brakkal 2 team"

ENGLISH = {
    1: "BRAKKAL 2",
    2: "Press A/Space",
    3: "Start game",
    4: "Quit",
    5: "PAUSE",
    6: "START/Return: continue",
    7: "SELECT/Esc: quit game",
    8: "Level %i",
    9: "Lives %i",
    10: "Score %i",
    # 1: level 5
    11: "On the Way Up",
    12: "Climb through four exits and reach level 5.",
    # 2: level 10
    13: "Heap Veteran",
    14: "Reach level 10 and keep dodging the rocks.",
    # 3: level 15
    15: "Top of the Pile",
    16: "Reach level 15. Few climbers get this far.",
    # 4: a fall into a well
    17: "Down the Well",
    18: "Fall into a well at least two rocks deep.",
    # 5: a deep fall into a deep well
    19: "Bottomless Pit",
    20: "Fall far into a well at least five rocks deep.",
    # 6-12: the seven objects
    21: "Spring Heels",
    22: "Pick up a HighJump and leap twice as high.",
    23: "Long Leaper",
    24: "Pick up a JumpSpeed and cover twice the ground in every jump.",
    25: "Stone Smasher",
    26: "Pick up a RockBreaker and let the falling rocks shatter on your head.",
    27: "Quick Feet",
    28: "Pick up a RunSpeed and dash along the heap.",
    29: "Up and Away",
    30: "Pick up a Fly and soar above the falling rocks.",
    31: "Wall Crawler",
    32: "Pick up a Climb and walk straight up the rocks.",
    33: "Second Wind",
    34: "Pick up an ExtraLife for one more try.",
    # 13: long climbing under Climb
    35: "Mountaineer",
    36: "With the Climb power, scale rocks for a total of 800 frames in one game.",
    # 14: all seven kinds
    37: "Collector",
    38: "Pick up all seven kinds of object in one game.",
    # 15: ten rocks shattered
    39: "Demolition Expert",
    40: "Shatter ten falling rocks with the RockBreaker in one game.",
    # 16: seven lives
    41: "Lucky Seven",
    42: "Reach seven lives by picking up an ExtraLife.",
    # 17: hit while flying
    43: "Shot Down",
    44: "Get knocked out of the air by a falling rock.",
    # 18: out of a well
    45: "Great Escape",
    46: "Climb out of a deep well with no power active.",
    # 111-117: the achievements screen and the menu's hint, above the lines
    # of every achievement the store allows (ids 1 to 50)
    111: "ACHIEVEMENTS",
    112: "%i of %i points",
    113: "???",
    114: "A secret of play. Keep playing to find it.",
    115: "UP/DOWN: scroll   R/Tab, SELECT/Esc: back",
    116: "R/Tab: achievements",
    117: "No achievements to show: there is no SD card or no player profile.",
}

GERMAN = {
    1: "BRAKKAL 2",
    2: "Drücke A/Leertaste",
    3: "Spiel starten",
    4: "Beenden",
    5: "PAUSE",
    6: "START/Eingabe: weiterspielen",
    7: "SELECT/Esc: Spiel beenden",
    8: "Level %i",
    9: "Leben %i",
    10: "Punkte %i",
    11: "Es geht aufwärts",
    12: "Klettere durch vier Ausgänge bis Level 5.",
    13: "Halden-Veteran",
    14: "Erreiche Level 10, immer den Felsen ausweichend.",
    15: "Gipfelstürmer",
    16: "Erreiche Level 15. So weit kommen nur wenige.",
    17: "Ab ins Loch",
    18: "Falle in ein mindestens zwei Felsen tiefes Loch.",
    19: "Bodenlos",
    20: "Stürze tief in ein Loch, fünf Felsen tief.",
    21: "Sprungfedern",
    22: "Nimm einen Hochsprung: Sprünge doppelt so hoch.",
    23: "Weitspringer",
    24: "Nimm einen Weitsprung und komme mit jedem Sprung doppelt so weit.",
    25: "Steinbrecher",
    26: "Nimm einen Felsbrecher und lass die Felsen an deinem Kopf zerschellen.",
    27: "Flinke Füße",
    28: "Nimm einen Sprintschuh und renne über die Halde.",
    29: "Abgehoben",
    30: "Nimm einen Flügel und schwebe über den Felsen.",
    31: "Wandkrabbler",
    32: "Nimm einen Kletterhaken und laufe Felsen hinauf.",
    33: "Zweite Chance",
    34: "Nimm ein Extraleben für einen weiteren Versuch.",
    35: "Bergsteiger",
    36: "Klettere mit dem Kletterhaken in einem Spiel insgesamt 800 Bilder lang.",
    37: "Sammler",
    38: "Sammle in einem Spiel alle sieben Gegenstände.",
    39: "Abrissprofi",
    40: "Zerschmettere zehn Felsen mit dem Felsbrecher.",
    41: "Glückliche Sieben",
    42: "Bringe es mit einem Extraleben auf sieben Leben.",
    43: "Abgeschossen",
    44: "Werde im Flug von einem Felsen getroffen.",
    45: "Ausbrecher",
    46: "Klettere ohne Kraft aus einem tiefen Loch.",
    # 111-117: the game's own lines
    111: "ERFOLGE",
    112: "%i von %i Punkten",
    113: "???",
    114: "Ein Geheimnis des Spiels. Spiel weiter, um es zu lüften.",
    115: "OBEN/UNTEN: blättern   R/Tab, SELECT/Esc: zurück",
    116: "R/Tab: Erfolge",
    117: "Keine Erfolge zu zeigen: Es gibt keine SD-Karte oder kein Spielerprofil.",
}

FRENCH = {
    1: "BRAKKAL 2",
    2: "Appuie sur A/Espace",
    3: "Nouvelle partie",
    4: "Quitter",
    5: "PAUSE",
    6: "START/Entrée : reprendre",
    7: "SELECT/Échap : quitter la partie",
    8: "Niveau %i",
    9: "Vies %i",
    10: "Score %i",
    11: "Vers le haut",
    12: "Passe quatre sorties et atteins le niveau 5.",
    13: "Vétéran du tas",
    14: "Atteins le niveau 10 en esquivant les rochers.",
    15: "Au sommet",
    16: "Atteins le niveau 15. Rares sont ceux qui montent si haut.",
    17: "Au fond du puits",
    18: "Tombe dans un puits d'au moins deux rochers.",
    19: "Puits sans fond",
    20: "Chute tout au fond d'un puits de cinq rochers.",
    21: "Ressorts aux pieds",
    22: "Ramasse un Super Saut pour bondir plus haut.",
    23: "Grand bond",
    24: "Ramasse un Saut Rapide et va deux fois plus loin à chaque saut.",
    25: "Casse-cailloux",
    26: "Ramasse un Brise-Roc et laisse les rochers se briser sur ta tête.",
    27: "Pieds légers",
    28: "Ramasse un Turbo et file le long du tas.",
    29: "Prendre son envol",
    30: "Ramasse une Aile et plane au-dessus des rochers.",
    31: "Homme-araignée",
    32: "Ramasse un Grappin et escalade les rochers.",
    33: "Deuxième souffle",
    34: "Ramasse une Vie Bonus pour un essai de plus.",
    35: "Alpiniste",
    36: "Avec le Grappin, escalade des rochers pendant 800 images en une partie.",
    37: "Collectionneur",
    38: "Ramasse les sept sortes d'objets en une partie.",
    39: "Démolisseur",
    40: "Brise dix rochers avec le Brise-Roc.",
    41: "Sept vies",
    42: "Ramasse une Vie Bonus qui te porte à sept vies.",
    43: "Abattu en vol",
    44: "Reçois un rocher sur la tête en plein vol.",
    45: "La grande évasion",
    46: "Ressors d'un puits profond sans aucun pouvoir.",
    # 111-117: the game's own lines
    111: "SUCCÈS",
    112: "%i points sur %i",
    113: "???",
    114: "Un secret du jeu. Continue à jouer pour le découvrir.",
    115: "HAUT/BAS : défiler   R/Tab, SELECT/Échap : retour",
    116: "R/Tab : succès",
    117: "Aucun succès à montrer : pas de carte SD ou pas de profil de joueur.",
}

SPANISH = {
    1: "BRAKKAL 2",
    2: "Pulsa A/Espacio",
    3: "Empezar partida",
    4: "Salir",
    5: "PAUSA",
    6: "START/Intro: continuar",
    7: "SELECT/Esc: abandonar",
    8: "Nivel %i",
    9: "Vidas %i",
    10: "Puntos %i",
    11: "Cuesta arriba",
    12: "Cruza cuatro salidas y llega al nivel 5.",
    13: "Veterano del montón",
    14: "Llega al nivel 10 esquivando las rocas.",
    15: "En la cima",
    16: "Llega al nivel 15. Pocos llegan tan lejos.",
    17: "Al fondo del pozo",
    18: "Cae en un pozo de al menos dos rocas de hondo.",
    19: "Pozo sin fondo",
    20: "Cae desde muy alto en un pozo de cinco rocas.",
    21: "Muelles en los pies",
    22: "Recoge un Supersalto y salta el doble de alto.",
    23: "Gran zancada",
    24: "Recoge un Salto Veloz y llega el doble de lejos en cada salto.",
    25: "Rompecabezas",
    26: "Recoge un Rompepiedras y deja que las rocas se rompan en tu cabeza.",
    27: "Pies ligeros",
    28: "Recoge un Turbo y corre a toda prisa.",
    29: "Por los aires",
    30: "Recoge unas Alas y vuela sobre las rocas.",
    31: "Trepamuros",
    32: "Recoge un Garfio y sube caminando por las rocas.",
    33: "Segunda oportunidad",
    34: "Recoge una Vida Extra para tener otro intento.",
    35: "Montañero",
    36: "Con el Garfio, trepa rocas durante 800 fotogramas en una partida.",
    37: "Coleccionista",
    38: "Recoge los siete tipos de objeto en una partida.",
    39: "Demoledor",
    40: "Rompe diez rocas con el Rompepiedras.",
    41: "Siete vidas",
    42: "Llega a siete vidas con una Vida Extra.",
    43: "Derribado",
    44: "Recibe una roca en pleno vuelo con las Alas.",
    45: "Gran evasión",
    46: "Sal de un pozo hondo sin ningún poder.",
    # 111-117: the game's own lines
    111: "LOGROS",
    112: "%i de %i puntos",
    113: "???",
    114: "Un secreto del juego. Sigue jugando para descubrirlo.",
    115: "ARRIBA/ABAJO: desplazar   R/Tab, SELECT/Esc: volver",
    116: "R/Tab: logros",
    117: "No hay logros que mostrar: falta la tarjeta SD o el perfil de jugador.",
}

LANGUAGES = [
    ("01-english.txt", "english", ENGLISH),
    ("02-german.txt", "german", GERMAN),
    ("03-french.txt", "french", FRENCH),
    ("04-spanish.txt", "spanish", SPANISH),
]

TITLE_BYTES = 20
DESCRIPTION_BYTES = 100
WRAP_CHARS = 48


def split_description(text):
    """The two banner lines of a description, as the overlay lays them out."""
    if len(text) <= WRAP_CHARS:
        return text, ""
    for i in range(WRAP_CHARS, 0, -1):
        if text[i] == " ":
            return text[:i], text[i + 1:]
    return "", ""


MAX_ACHIEVEMENT_ID = 50
FIRST_ACHIEVEMENT_LINE = 11
LAST_ACHIEVEMENT_LINE = 10 + 2 * MAX_ACHIEVEMENT_ID
FIRST_GAME_LINE = LAST_ACHIEVEMENT_LINE + 1
POINTS_LINE = FIRST_GAME_LINE + 1


def is_achievement_line(n):
    return FIRST_ACHIEVEMENT_LINE <= n <= LAST_ACHIEVEMENT_LINE


def check(name, lines):
    """Every language has the lines English has, no others, within their limits."""
    if sorted(lines) != sorted(ENGLISH):
        missing = sorted(set(ENGLISH) - set(lines))
        extra = sorted(set(lines) - set(ENGLISH))
        raise ValueError("%s: lines %s missing, lines %s not in English" % (name, missing, extra))
    for n in lines:
        if n < 1 or (n > LAST_ACHIEVEMENT_LINE and n < FIRST_GAME_LINE):
            raise ValueError("%s line %d: not a line of the game" % (name, n))
        if is_achievement_line(n) and n % 2 == 1 and (n + 1) not in lines:
            raise ValueError("%s line %d: a title without its description" % (name, n))
        if is_achievement_line(n) and n % 2 == 0 and (n - 1) not in lines:
            raise ValueError("%s line %d: a description without its title" % (name, n))
    for n, text in sorted(lines.items()):
        raw = text.encode("latin-1")
        if 8 <= n <= 10 and (text.count("%") != 1 or "%i" not in text):
            raise ValueError("%s line %d: needs exactly one %%i" % (name, n))
        if n == POINTS_LINE and (text.count("%") != 2 or text.count("%i") != 2):
            raise ValueError("%s line %d: needs exactly two %%i" % (name, n))
        if not is_achievement_line(n):
            continue
        if n % 2 == 1 and len(raw) > TITLE_BYTES:
            raise ValueError("%s line %d: title longer than %d bytes" % (name, n, TITLE_BYTES))
        if n % 2 == 0:
            if len(raw) > DESCRIPTION_BYTES:
                raise ValueError("%s line %d: description too long" % (name, n))
            if split_description(text)[0] == "":
                raise ValueError("%s line %d: no blank to split at" % (name, n))


# The Collector (achievement 14) asks for every kind of object, and its
# description says how many there are, in words: a new kind must change it.
COLLECTOR_DESCRIPTION_LINE = 10 + 2 * 14
NUMBER_WORDS = {
    "english": "two three four five six seven eight nine ten eleven twelve",
    "german": "zwei drei vier fünf sechs sieben acht neun zehn elf zwölf",
    "french": "deux trois quatre cinq six sept huit neuf dix onze douze",
    "spanish": "dos tres cuatro cinco seis siete ocho nueve diez once doce",
}


def check_kinds_named(name, language, lines, object_kinds):
    words = NUMBER_WORDS.get(language, "").split()
    if not 2 <= object_kinds < 2 + len(words):
        raise ValueError("%s: no word for %d kinds of object in NUMBER_WORDS" % (name, object_kinds))
    said = lines[COLLECTOR_DESCRIPTION_LINE].lower().replace("'", " ").replace(".", " ").split()
    if words[object_kinds - 2] not in said:
        raise ValueError("%s line %d: the Collector's description must say %s kinds of object (%d)"
                         % (name, COLLECTOR_DESCRIPTION_LINE, words[object_kinds - 2], object_kinds))


def write_languages(directory, object_kinds):
    for file_name, language, lines in LANGUAGES:
        check(file_name, lines)
        check_kinds_named(file_name, language, lines, object_kinds)
        out = ["@lang " + language, "@author " + AUTHOR]
        out += ["@%d %s" % (n, lines[n]) for n in sorted(lines)]
        with open(os.path.join(directory, file_name), "wb") as f:
            f.write("".join(line + "\r\n" for line in out).encode("latin-1"))
