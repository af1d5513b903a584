# What the authoring measurements share; sourced, not run.
#   morvi_camera_photos DIR   four camera-size photos (3000 x 2000 JPEGs
#                             drawn by ImageMagick) in DIR/photo0..3.jpg,
#                             drawn once and kept
#   morvi_phone_photos DIR N  N phone photos (4000 x 3000 JPEGs, four drawn
#                             by ImageMagick once and kept in DIR/drawn)
#                             in DIR/phone01.jpg..., each with the EXIF
#                             orientation a phone writes: upright, or
#                             turned a quarter either way or upside down
#   morvi_distinct_photos DIR N
#                             N distinct camera photos (4000 x 3000, 12 MP
#                             JPEGs) in DIR/photo01.jpg...: four drawn by
#                             ImageMagick, each photo one of them turned
#                             round by its own offset and encoded by
#                             cjpeg, made once and kept
#   morvi_median_ms RUNS CMD  the median wall time of RUNS whole runs of CMD,
#                             in milliseconds

morvi_camera_photos() {
  local dir=$1 i photo
  mkdir -p "$dir"
  for i in 0 1 2 3; do
    photo=$dir/photo$i.jpg
    [ -f "$photo" ] || convert -size 3000x2000 -seed "$i" plasma:fractal -blur 0x1 -quality 90 "$photo"
  done
}

morvi_phone_photos() {
  local dir=$1 count=$2 i photo
  mkdir -p "$dir/drawn"
  for i in 0 1 2 3; do
    photo=$dir/drawn/phone$i.jpg
    [ -f "$photo" ] || convert -size 4000x3000 -seed "$((i + 10))" plasma:fractal -blur 0x1 -quality 92 "$photo"
  done
  # An EXIF segment (a TIFF header and one entry: orientation) right after
  # the start of the image, as phones write it.
  python3 - "$dir" "$count" <<'PYTHON'
import os, struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
orientations = [1, 6, 1, 8, 3, 6]
for n in range(1, count + 1):
    out = os.path.join(folder, "phone%02d.jpg" % n)
    if os.path.exists(out):
        continue
    with open(os.path.join(folder, "drawn", "phone%d.jpg" % (n % 4)), "rb") as f:
        jpeg = f.read()
    tiff = b"MM" + struct.pack(">HI", 42, 8) + struct.pack(">HHHIHHI", 1, 0x0112, 3, 1,
                                                           orientations[n % len(orientations)], 0, 0)
    body = b"Exif\0\0" + tiff
    with open(out, "wb") as f:
        f.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + jpeg[2:])
PYTHON
}

morvi_distinct_photos() {
  local dir=$1 count=$2 i photo
  mkdir -p "$dir/drawn"
  for i in 0 1 2 3; do
    photo=$dir/drawn/camera$i.ppm
    [ -f "$photo" ] || convert -size 4000x3000 -seed "$((i + 20))" plasma:fractal -blur 0x1 "$photo"
  done
  # Each photo its drawing turned round by its own offset (rows and
  # columns), encoded by libjpeg-turbo's cjpeg.
  python3 - "$dir" "$count" <<'PYTHON'
import os, subprocess, sys
folder, count = sys.argv[1], int(sys.argv[2])
drawn = {}
for n in range(1, count + 1):
    out = os.path.join(folder, "photo%02d.jpg" % n)
    if os.path.exists(out):
        continue
    base = n % 4
    if base not in drawn:
        with open(os.path.join(folder, "drawn", "camera%d.ppm" % base), "rb") as f:
            data = f.read()
        # "P6\n4000 3000\n255\n" then the pixels.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        drawn[base] = (int(fields[1]), int(fields[2]), data[at + 1:])
    width, height, pixels = drawn[base]
    row = width * 3
    dx, dy = (n * 37) % width, (n * 23) % height
    rows = [pixels[y * row:(y + 1) * row] for y in range(height)]
    rows = rows[dy:] + rows[:dy]
    turned = b"".join(r[dx * 3:] + r[:dx * 3] for r in rows)
    header = b"P6\n%d %d\n255\n" % (width, height)
    subprocess.run(["cjpeg", "-quality", "90", "-outfile", out], input=header + turned, check=True)
PYTHON
}

morvi_median_ms() {
  local runs=$1 times=() start end
  shift
  for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
