#!/usr/bin/env bash
# Makes again the clips of the two media sample quizzes, which are kept in
# the repository so that the build needs neither espeak-ng nor ffmpeg:
#   quizzes/audio/*.wav|mp3  French words spoken by espeak-ng (a dictation),
#   quizzes/video/*.mp4  short clips drawn by ffmpeg, H.264 in MP4.
# Needs espeak-ng, ffmpeg (with libmp3lame and libx264) and sox:
#   apt-get install espeak-ng ffmpeg sox
# Then checks that every sound is really heard (sox's RMS amplitude) and
# writes one frame of each video to build/media-frames/ to be looked at.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
audio=$root/quizzes/audio
video=$root/quizzes/video
frames=$root/build/media-frames
mkdir -p "$audio" "$video" "$frames"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Audio: one word or short phrase each, 11025 Hz mono 16-bit WAV.
# file:words (the answer is the words themselves).
words=(
  "bonjour:bonjour"
  "merci:merci"
  "maison:maison"
  "soleil:soleil"
  "pomme:pomme"
  "bonne-nuit:bonne nuit"
  "au-revoir:au revoir"
  "chocolat:chocolat"
)
rm -f "$audio"/*.wav "$audio"/*.mp3
for entry in "${words[@]}"; do
  file=${entry%%:*} text=${entry#*:}
  espeak-ng -v fr -s 140 -w "$work/$file.wav" "$text"
  sox "$work/$file.wav" -r 11025 -b 16 -c 1 "$audio/$file.wav" norm -1
done
# Two of them as MP3: one behind an ID3 tag, one starting with a bare frame
# header (the player names both .MP3 from their first bytes).
ffmpeg -loglevel error -y -i "$audio/au-revoir.wav" -codec:a libmp3lame -b:a 32k "$audio/au-revoir.mp3"
ffmpeg -loglevel error -y -i "$audio/chocolat.wav" -codec:a libmp3lame -b:a 32k \
  -write_xing 0 -id3v2_version 0 -map_metadata -1 "$audio/chocolat.mp3"
rm -f "$audio/au-revoir.wav" "$audio/chocolat.wav"

# --- Video: 260 x 200, 2 s at 10 frames a second, no sound, as MP4 with
# H.264 (constrained baseline): the form both the executable (its media
# player, through the system's decoders) and browsers play.
size=260x200
duration=2
draw() {  # draw TEXT: white figures on the middle of the picture
  echo "drawtext=text='$1':fontsize=120:fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2"
}
h264=(-c:v libx264 -profile:v baseline -pix_fmt yuv420p -threads 1 -movflags +faststart
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact)
rm -f "$video"/*.avi "$video"/*.mpg "$video"/*.wmv "$video"/*.mp4
# Numbers on a coloured ground.
number() {  # number DIGIT COLOUR OUTPUT
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$2:s=$size:d=$duration:r=10" -vf "$(draw "$1")" "${h264[@]}" "$3"
}
number 7 navy "$video/sept.mp4"
number 3 darkgreen "$video/trois.mp4"
number 5 maroon "$video/cinq.mp4"
# Shapes: a filled circle, a square and a triangle drawn with geq.
circle='if(lt(hypot(X-W/2,Y-H/2),70),255,0)'
square='if(lt(abs(X-W/2),65)*lt(abs(Y-H/2),65),255,0)'
triangle='if(gt(Y,30)*lt(Y,170)*lt(abs(X-W/2),(Y-30)*0.6),255,0)'
shape() {  # shape EXPRESSION OUTPUT
  ffmpeg -loglevel error -y -f lavfi -i "color=c=black:s=$size:d=$duration:r=10" \
    -vf "format=gray,geq=lum='$1',format=yuv420p" "${h264[@]}" "$2"
}
shape "$circle" "$video/cercle.mp4"
shape "$square" "$video/carre.mp4"
shape "$triangle" "$video/triangle.mp4"

# --- Checks.
status=0
for clip in "$audio"/*; do
  # Through ffmpeg: Debian's sox reads WAV but not MP3.
  rms=$(ffmpeg -loglevel error -i "$clip" -f wav - | sox -t wav - -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
  echo "$(basename "$clip"): RMS amplitude $rms"
  awk -v rms="$rms" 'BEGIN { exit !(rms > 0.02) }' || { echo "  too quiet"; status=1; }
done
for clip in "$video"/*; do
  name=$(basename "$clip")
  ffmpeg -loglevel error -y -ss 1 -i "$clip" -frames:v 1 "$frames/$name.png"
  echo "$name: $(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height \
    -of csv=p=0 "$clip"), frame in $frames/$name.png"
done
du -cb "$audio"/* "$video"/* | tail -n 1
exit $status
