"""The game's texts in every language, written out as the files in lang/.

Each file is ISO 8859-1 with CR LF line ends: the reader drops the last byte
of every value, which is the carriage return. The files are named so that
English sorts first.

Lines: 1-2 splash, 3-4 menu items, 5-7 pause, 8-10 status line formats (one
%i each), then a title (at most 20 bytes) and a description (at most 100
bytes) for each of the 18 achievements. A description longer than 48
characters is shown on two lines, split at its last blank within the first
48 characters. Lines 47-53 belong to the achievements screen: its heading,
the points line (two %i: earned, then total), the title and description of
a secret still locked, its prompt, the menu's hint that opens it, and what
it says when there is no store to show.

A prompt that names a button names the console's and the keyboard's
("START/Return: continue"), the key as that language's keyboards call it.
Each screen text must end inside the 320-pixel screen, drawn in the game's
font where its screen puts it.
"""

import os

from font import all_glyphs

AUTHOR = "Brakkal 2 team"

ENGLISH = [
    "BRAKKAL 2",
    "Press A/Space",
    "Start game",
    "Quit",
    "PAUSE",
    "START/Return: continue",
    "SELECT/Esc: quit game",
    "Level %i",
    "Lives %i",
    "Score %i",
    # 1: level 5
    "On the Way Up",
    "Climb through four exits and reach level 5.",
    # 2: level 10
    "Heap Veteran",
    "Reach level 10 and keep dodging the rocks.",
    # 3: level 15
    "Top of the Pile",
    "Reach level 15. Few climbers get this far.",
    # 4: a fall into a well
    "Down the Well",
    "Fall into a well at least two rocks deep.",
    # 5: a deep fall into a deep well
    "Bottomless Pit",
    "Fall far into a well at least five rocks deep.",
    # 6-12: the seven objects
    "Spring Heels",
    "Pick up a HighJump and leap twice as high.",
    "Long Leaper",
    "Pick up a JumpSpeed and cover twice the ground in every jump.",
    "Stone Smasher",
    "Pick up a RockBreaker and let the falling rocks shatter on your head.",
    "Quick Feet",
    "Pick up a RunSpeed and dash along the heap.",
    "Up and Away",
    "Pick up a Fly and soar above the falling rocks.",
    "Wall Crawler",
    "Pick up a Climb and walk straight up the rocks.",
    "Second Wind",
    "Pick up an ExtraLife for one more try.",
    # 13: long climbing under Climb
    "Mountaineer",
    "With the Climb power, scale rocks for a total of 800 frames in one game.",
    # 14: all seven kinds
    "Collector",
    "Pick up all seven kinds of object in one game.",
    # 15: ten rocks shattered
    "Demolition Expert",
    "Shatter ten falling rocks with the RockBreaker in one game.",
    # 16: seven lives
    "Lucky Seven",
    "Reach seven lives by picking up an ExtraLife.",
    # 17: hit while flying
    "Shot Down",
    "Get knocked out of the air by a falling rock.",
    # 18: out of a well
    "Great Escape",
    "Climb out of a deep well with no power active.",
    # 47-53: the achievements screen and the menu's hint
    "ACHIEVEMENTS",
    "%i of %i points",
    "???",
    "A secret of play. Keep playing to find it.",
    "UP/DOWN: scroll   R/Tab, SELECT/Esc: back",
    "R/Tab: achievements",
    "No achievements to show: there is no SD card or no player profile.",
]

GERMAN = [
    "BRAKKAL 2",
    "Drücke A/Leertaste",
    "Spiel starten",
    "Beenden",
    "PAUSE",
    "START/Eingabe: weiterspielen",
    "SELECT/Esc: Spiel beenden",
    "Level %i",
    "Leben %i",
    "Punkte %i",
    "Es geht aufwärts",
    "Klettere durch vier Ausgänge bis Level 5.",
    "Halden-Veteran",
    "Erreiche Level 10, immer den Felsen ausweichend.",
    "Gipfelstürmer",
    "Erreiche Level 15. So weit kommen nur wenige.",
    "Ab ins Loch",
    "Falle in ein mindestens zwei Felsen tiefes Loch.",
    "Bodenlos",
    "Stürze tief in ein Loch, fünf Felsen tief.",
    "Sprungfedern",
    "Nimm einen Hochsprung: Sprünge doppelt so hoch.",
    "Weitspringer",
    "Nimm einen Weitsprung und komme mit jedem Sprung doppelt so weit.",
    "Steinbrecher",
    "Nimm einen Felsbrecher und lass die Felsen an deinem Kopf zerschellen.",
    "Flinke Füße",
    "Nimm einen Sprintschuh und renne über die Halde.",
    "Abgehoben",
    "Nimm einen Flügel und schwebe über den Felsen.",
    "Wandkrabbler",
    "Nimm einen Kletterhaken und laufe Felsen hinauf.",
    "Zweite Chance",
    "Nimm ein Extraleben für einen weiteren Versuch.",
    "Bergsteiger",
    "Klettere mit dem Kletterhaken in einem Spiel insgesamt 800 Bilder lang.",
    "Sammler",
    "Sammle in einem Spiel alle sieben Gegenstände.",
    "Abrissprofi",
    "Zerschmettere zehn Felsen mit dem Felsbrecher.",
    "Glückliche Sieben",
    "Bringe es mit einem Extraleben auf sieben Leben.",
    "Abgeschossen",
    "Werde im Flug von einem Felsen getroffen.",
    "Ausbrecher",
    "Klettere ohne Kraft aus einem tiefen Loch.",
    "ERFOLGE",
    "%i von %i Punkten",
    "???",
    "Ein Geheimnis des Spiels. Spiel weiter, um es zu lüften.",
    "OBEN/UNTEN: blättern   R/Tab, SELECT/Esc: zurück",
    "R/Tab: Erfolge",
    "Keine Erfolge zu zeigen: Es gibt keine SD-Karte oder kein Spielerprofil.",
]

FRENCH = [
    "BRAKKAL 2",
    "Appuie sur A/Espace",
    "Nouvelle partie",
    "Quitter",
    "PAUSE",
    "START/Entrée : reprendre",
    "SELECT/Échap : quitter la partie",
    "Niveau %i",
    "Vies %i",
    "Score %i",
    "Vers le haut",
    "Passe quatre sorties et atteins le niveau 5.",
    "Vétéran du tas",
    "Atteins le niveau 10 en esquivant les rochers.",
    "Au sommet",
    "Atteins le niveau 15. Rares sont ceux qui montent si haut.",
    "Au fond du puits",
    "Tombe dans un puits d'au moins deux rochers.",
    "Puits sans fond",
    "Chute tout au fond d'un puits de cinq rochers.",
    "Ressorts aux pieds",
    "Ramasse un Super Saut pour bondir plus haut.",
    "Grand bond",
    "Ramasse un Saut Rapide et va deux fois plus loin à chaque saut.",
    "Casse-cailloux",
    "Ramasse un Brise-Roc et laisse les rochers se briser sur ta tête.",
    "Pieds légers",
    "Ramasse un Turbo et file le long du tas.",
    "Prendre son envol",
    "Ramasse une Aile et plane au-dessus des rochers.",
    "Homme-araignée",
    "Ramasse un Grappin et escalade les rochers.",
    "Deuxième souffle",
    "Ramasse une Vie Bonus pour un essai de plus.",
    "Alpiniste",
    "Avec le Grappin, escalade des rochers pendant 800 images en une partie.",
    "Collectionneur",
    "Ramasse les sept sortes d'objets en une partie.",
    "Démolisseur",
    "Brise dix rochers avec le Brise-Roc.",
    "Sept vies",
    "Ramasse une Vie Bonus qui te porte à sept vies.",
    "Abattu en vol",
    "Reçois un rocher sur la tête en plein vol.",
    "La grande évasion",
    "Ressors d'un puits profond sans aucun pouvoir.",
    "SUCCÈS",
    "%i points sur %i",
    "???",
    "Un secret du jeu. Continue à jouer pour le découvrir.",
    "HAUT/BAS : défiler   R/Tab, SELECT/Échap : retour",
    "R/Tab : succès",
    "Aucun succès à montrer : pas de carte SD ou pas de profil de joueur.",
]

SPANISH = [
    "BRAKKAL 2",
    "Pulsa A/Espacio",
    "Empezar partida",
    "Salir",
    "PAUSA",
    "START/Intro: continuar",
    "SELECT/Esc: abandonar",
    "Nivel %i",
    "Vidas %i",
    "Puntos %i",
    "Cuesta arriba",
    "Cruza cuatro salidas y llega al nivel 5.",
    "Veterano del montón",
    "Llega al nivel 10 esquivando las rocas.",
    "En la cima",
    "Llega al nivel 15. Pocos llegan tan lejos.",
    "Al fondo del pozo",
    "Cae en un pozo de al menos dos rocas de hondo.",
    "Pozo sin fondo",
    "Cae desde muy alto en un pozo de cinco rocas.",
    "Muelles en los pies",
    "Recoge un Supersalto y salta el doble de alto.",
    "Gran zancada",
    "Recoge un Salto Veloz y llega el doble de lejos en cada salto.",
    "Rompecabezas",
    "Recoge un Rompepiedras y deja que las rocas se rompan en tu cabeza.",
    "Pies ligeros",
    "Recoge un Turbo y corre a toda prisa.",
    "Por los aires",
    "Recoge unas Alas y vuela sobre las rocas.",
    "Trepamuros",
    "Recoge un Garfio y sube caminando por las rocas.",
    "Segunda oportunidad",
    "Recoge una Vida Extra para tener otro intento.",
    "Montañero",
    "Con el Garfio, trepa rocas durante 800 fotogramas en una partida.",
    "Coleccionista",
    "Recoge los siete tipos de objeto en una partida.",
    "Demoledor",
    "Rompe diez rocas con el Rompepiedras.",
    "Siete vidas",
    "Llega a siete vidas con una Vida Extra.",
    "Derribado",
    "Recibe una roca en pleno vuelo con las Alas.",
    "Gran evasión",
    "Sal de un pozo hondo sin ningún poder.",
    "LOGROS",
    "%i de %i puntos",
    "???",
    "Un secreto del juego. Sigue jugando para descubrirlo.",
    "ARRIBA/ABAJO: desplazar   R/Tab, SELECT/Esc: volver",
    "R/Tab: logros",
    "No hay logros que mostrar: falta la tarjeta SD o el perfil de jugador.",
]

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


SCREEN_WIDTH = 320
# Where the splash, menu, pause and achievements screens draw their lines.
SCREEN_TEXT_X = {1: 110, 2: 130, 3: 60, 4: 60, 5: 145, 6: 100, 7: 100, 47: 8, 51: 8, 52: 60}
LINE_COUNT = 53
LAST_ACHIEVEMENT_LINE = 46
POINTS_LINE = 48


def text_width(text, glyphs):
    """Pixels the game's font takes for a text: each glyph and one blank column."""
    return sum(len(glyphs[c][0]) + 1 for c in text)


def check(name, lines):
    if len(lines) != LINE_COUNT:
        raise ValueError("%s: %d lines instead of %d" % (name, len(lines), LINE_COUNT))
    glyphs = all_glyphs()
    for n, x in SCREEN_TEXT_X.items():
        if x + text_width(lines[n - 1], glyphs) > SCREEN_WIDTH:
            raise ValueError("%s line %d: %r leaves the screen" % (name, n, lines[n - 1]))
    for n, text in enumerate(lines, 1):
        raw = text.encode("latin-1")
        if 8 <= n <= 10 and (text.count("%") != 1 or "%i" not in text):
            raise ValueError("%s line %d: needs exactly one %%i" % (name, n))
        if n == POINTS_LINE and (text.count("%") != 2 or text.count("%i") != 2):
            raise ValueError("%s line %d: needs exactly two %%i" % (name, n))
        if n > LAST_ACHIEVEMENT_LINE:
            continue
        if n >= 11 and n % 2 == 1 and len(raw) > TITLE_BYTES:
            raise ValueError("%s line %d: title longer than %d bytes" % (name, n, TITLE_BYTES))
        if n >= 12 and n % 2 == 0:
            if len(raw) > DESCRIPTION_BYTES:
                raise ValueError("%s line %d: description too long" % (name, n))
            if split_description(text)[0] == "":
                raise ValueError("%s line %d: no blank to split at" % (name, n))


def write_languages(directory):
    for file_name, language, lines in LANGUAGES:
        check(file_name, lines)
        out = ["@lang " + language, "@author " + AUTHOR]
        out += ["@%d %s" % (n, text) for n, text in enumerate(lines, 1)]
        with open(os.path.join(directory, file_name), "wb") as f:
            f.write("".join(line + "\r\n" for line in out).encode("latin-1"))
