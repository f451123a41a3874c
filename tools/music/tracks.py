"""The game's music, one function per track. Each returns (song, loop length in beats); the last
bar leads back into the first, so each track loops.

General MIDI programs: 0 piano, 8 celesta, 9 glockenspiel, 12 marimba, 24 nylon guitar,
32 acoustic bass, 33 finger bass, 43 contrabass, 44 tremolo strings, 45 pizzicato, 47 timpani,
48 strings, 49 slow strings, 56 trumpet, 60 horn, 61 brass, 71 clarinet, 73 flute.
"""
from arrange import DRUM_CHANNEL, arpeggio, bass, drums, pad, progression
from midi import Song


def story_morning():
    """Calm and gentle: a flute waltz over a nylon guitar in F major."""
    s = Song(tempo=92, key="F", beats_per_bar=3)
    chords = progression(
        "F | C/E | Dm | Bb | F | Am | Bb | C |"
        "F | C/E | Dm | Bb | Gm | C | F | F |"
        "Bb | C | Am | Dm | Gm | C | Bb | C7", 3)
    flute = s.part(73, 0, volume=92, pan=70, reverb=70)
    s.melody(flute, 0,
             "5:2 3:1 2:2 1:1 3:1.5 2:.5 3:1 4:3 5:2 6:1 5:2 3:1 4:1 3:1 2:1 2:3 "
             "5:2 3:1 2:2 1:1 6,:1 1:1 2:1 4:3 4:2 3:1 2:1 3:1 2:1 1:3 r:3 "
             "4:1 5:1 6:1 5:2 2:1 3:1 4:1 5:1 6:3 1':1 6:1 4:1 5:3 4:1 6:1 1':1 7:2 5:1",
             octave=5, velocity=78)
    celesta = s.part(8, 1, volume=90, pan=40, reverb=80)
    s.melody(celesta, 16 * 3, "4:1 5:1 6:1 5:2 2:1 3:1 4:1 5:1 6:3", octave=6, velocity=70)
    guitar = s.part(24, 2, volume=96, pan=54, reverb=60)
    arpeggio(guitar, chords, [0, 1, 2, 3, 2, 1], 0.5, center=57, velocity=64, hold=1.6)
    strings = s.part(49, 3, volume=58, pan=80, reverb=90)
    pad(strings, chords, center=64, velocity=50)
    low = s.part(32, 4, volume=84, pan=64, reverb=40)
    bass(low, chords, [(0, 0, 2), (2, 7, 1)], octave=2, velocity=78)
    return s, 24 * 3


def story_trouble():
    """Tense, in D minor: pizzicato ostinato, tremolo strings, a clarinet and timpani."""
    s = Song(tempo=104, key="D", scale="harmonic")
    chords = progression(
        "Dm | Dm | Bb | A | Dm | Gm | Eb | A | Gm | Dm | Bb | A | Gm | A7 | Dm | A7 |"
        "Dm | Bb | Gm | A", 4)
    clarinet = s.part(71, 0, volume=100, pan=72, reverb=55)
    s.melody(clarinet, 16,
             "1:1.5 2:.5 3:1 1:1 4:2 3:1 2:1 6:2 4:1 2b:1 7,:3 r:1 "
             "4:1 5:1 6:1 4:1 5:2 3:1 1:1 1:1 3:1 4:1 6:1 5:3 r:1 "
             "1':1.5 6:.5 4:1 6:1 7:1.5 6:.5 5:1 7:1 1':2 5:1 3:1 2:1 7,:1 5,:2 "
             "3:2 2:1 1:1 1:2 6,:1 1:1 2:1 1:1 6,:2 7,:4",
             octave=4, velocity=84)
    pizz = s.part(45, 1, volume=90, pan=48, reverb=45)
    arpeggio(pizz, chords, [0, 2, 1, 2, 0, 2, 1, 3], 0.5, center=52, velocity=76)
    tremolo = s.part(44, 2, volume=66, pan=84, reverb=70)
    pad(tremolo, chords, center=62, velocity=52)
    low = s.part(43, 3, volume=100, pan=64, reverb=40)
    bass(low, chords, [(0, 0, 1.5), (1.5, 0, 0.5), (2, 0, 1), (3, 7, 1)], octave=2, velocity=80)
    timpani = s.part(47, 4, volume=90, pan=64, reverb=60)
    bass(timpani, [(name, 8) for name, _ in chords[::2]], [(0, 0, 1), (7.5, 7, 0.5)], octave=2, velocity=70)
    kit = s.part(0, DRUM_CHANNEL, volume=70, reverb=50)
    drums(kit, 20, 4, {"lowtom": "x..o..o.", "rim": "....o..."}, velocity=60)
    return s, 20 * 4


def story_hope():
    """Warm and rising: a horn over piano and strings in G major, the violins climbing after."""
    s = Song(tempo=76, key="G")
    chords = progression(
        "Em | C | G | D | Em | C | G/B | D | C | D | Em | G/B | C | D | G | Dsus4 D", 4)
    horn = s.part(60, 0, volume=108, pan=58, reverb=70)
    s.melody(horn, 0,
             "3:1.5 5:.5 6:1 5:1 5:2 3:1 1:1 2:1.5 3:.5 5:1 3:1 2:3 r:1 "
             "3:1.5 5:.5 6:1 1':1 1':2 7:1 6:1 5:2 3:1 5:1 6:3 r:1",
             octave=4, velocity=80)
    violins = s.part(40, 1, volume=112, pan=72, reverb=75)
    s.melody(violins, 32,
             "5:1 6:1 1':2 2':1.5 1':.5 7:1 6:1 5:1 6:1 7:1 1':1 2':2 3':2 "
             "3':1.5 2':.5 1':1 5:1 6:2 7:2 1':4 r:2 5:1 6:1",
             octave=4, velocity=82)
    piano = s.part(0, 2, volume=88, pan=48, reverb=60)
    arpeggio(piano, chords, [0, 1, 2, 3, 4, 2, 1, 2], 0.5, center=60, velocity=60, hold=1.8)
    strings = s.part(48, 3, volume=70, pan=80, reverb=85)
    pad(strings, chords, center=60, velocity=56)
    low = s.part(32, 4, volume=76, reverb=40)
    bass(low, chords, [(0, 0, 1.5), (1.5, 7, 0.5), (2, 12, 1), (3, 7, 1)], octave=2, velocity=76)
    return s, 16 * 4


def ending():
    """Bright and full: trumpet, strings, glockenspiel, piano and a drum kit in C major."""
    s = Song(tempo=116, key="C")
    chords = progression(
        "C | G/B | Am | F | C | F | G | G |"
        "C | E/G# | Am | F | Dm | G | C | C |"
        "F | G | Em | Am | Dm | G | C | G7", 4)
    tune = ("1:1 3:1 5:1.5 3:.5 4:1 2:1 7,:2 1:1 3:1 6:1.5 5:.5 4:3 r:1 "
            "3:1 5:1 1':1.5 7:.5 6:1 4:1 6:2 5:1 4:1 3:1 2:1 2:3 r:1 "
            "1:1 3:1 5:1.5 3:.5 7:1 5#:1 3:2 6:1 1':1 3':1.5 2':.5 1':3 r:1 "
            "2':1 1':1 6:1 4:1 5:1 7:1 2':2 1':4 r:2 5:1 6:1 "
            "1':1.5 6:.5 4:1 6:1 7:1.5 5:.5 2:1 7:1 5:1 3:1 7,:1 3:1 6:3 5:1 "
            "4:1 6:1 2':1.5 1':.5 7:2 5:2 1':1 5:1 3:1 5:1 4:1 2:1 7,:1 5,:1")
    trumpet = s.part(56, 0, volume=108, pan=60, reverb=55)
    s.melody(trumpet, 0, tune, octave=5, velocity=84)
    glock = s.part(9, 1, volume=64, pan=40, reverb=70)
    s.melody(glock, 0, tune, octave=6, velocity=60)
    strings = s.part(48, 2, volume=80, pan=84, reverb=75)
    pad(strings, chords, center=60, velocity=64)
    piano = s.part(0, 3, volume=82, pan=44, reverb=50)
    arpeggio(piano, chords, [None, 0, None, 1, None, 2, None, 1], 0.5, center=64, velocity=62)
    brass = s.part(61, 4, volume=64, pan=70, reverb=55)
    arpeggio(brass, chords, [0, None, None, None, None, None, 2, None], 0.5, center=55, velocity=66, hold=1.5)
    low = s.part(33, 5, volume=76, reverb=30)
    bass(low, chords, [(0, 0, 1), (1, 0, 0.5), (1.5, 7, 0.5), (2, 12, 1), (3, 7, 0.5), (3.5, 5, 0.5)],
         octave=2, velocity=82)
    kit = s.part(0, DRUM_CHANNEL, volume=80, reverb=40)
    groove = {"kick": "x...x.o.", "snare": "..x...x.", "hat": "xoxoxoxo"}
    drums(kit, 24, 4, [dict(groove, crash="x.......")] + [groove] * 7, velocity=72)
    return s, 24 * 4


def menu():
    """A light loop for the menus: marimba and pizzicato over guitar and a shaker in Bb major."""
    s = Song(tempo=100, key="Bb")
    chords = progression(
        "Bb | Gm | Eb | F | Bb | Gm | Cm | F | Eb | F | Dm | Gm | Eb | F | Bb | F |"
        "Gm | Eb | Cm | F", 4)
    marimba = s.part(12, 0, volume=112, pan=56, reverb=55)
    s.melody(marimba, 0,
             "5:.5 3:.5 1:.5 3:.5 5:1 6:1 5:1.5 3:.5 2:1 1:1 2:.5 3:.5 4:.5 5:.5 6:1 4:1 5:2 r:2 "
             "5:.5 3:.5 1:.5 3:.5 5:1 6:1 6:1.5 5:.5 3:1 6,:1 2:.5 4:.5 6:.5 4:.5 2:1 7,:1 2:2 r:2 "
             "3:1 4:1 5:1 4:.5 3:.5 2:2 5,:2 3:1 6,:1 3:1 5:1 6:3 r:1 "
             "4:.5 5:.5 6:.5 5:.5 4:1 2:1 3:1 2:1 7,:1 5,:1 1:3 r:1 r:4 "
             "r:2 2:1 3:1 4:2 3:1 2:1 2:1.5 1:.5 6,:2 5,:2 r:2",
             octave=5, velocity=82)
    pizz = s.part(45, 1, volume=76, pan=80, reverb=50)
    s.melody(pizz, 64, "6,:1 2:1 3:1 6:1 4:1 6:1 1':1 6:1 4:1 2:1 6,:1 2:1 5,:1 7,:1 2:1 4:1",
             octave=4, velocity=70)
    guitar = s.part(24, 2, volume=84, pan=40, reverb=50)
    arpeggio(guitar, chords, [None, 0, 2, 1, None, 0, 2, 1], 0.5, center=58, velocity=58)
    low = s.part(32, 3, volume=74, reverb=30)
    bass(low, chords, [(0, 0, 1.5), (1.5, 7, 0.5), (2, 0, 1), (3, 12, 1)], octave=2, velocity=80)
    kit = s.part(0, DRUM_CHANNEL, volume=64, reverb=40)
    drums(kit, 20, 4, {"shaker": "xoxoxoxo", "kick": "x.......", "rim": "......o."}, velocity=66)
    return s, 20 * 4


TRACKS = {"story_morning": story_morning, "story_trouble": story_trouble, "story_hope": story_hope,
          "ending": ending, "menu": menu}
