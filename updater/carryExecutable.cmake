# Copies the NUVIX executable FROM into the updater's bundle at TO and writes its SHA-256 digest
# beside it as TO.sha256, in sha256sum's format. The old digest goes first, so a copy that stops
# midway is never taken for the executable the digest was made of.
file(REMOVE ${TO}.sha256)
file(COPY_FILE ${FROM} ${TO}.tmp)
file(RENAME ${TO}.tmp ${TO})
file(SHA256 ${TO} digest)
file(WRITE ${TO}.sha256.tmp "${digest}  NUVIX\n")
file(RENAME ${TO}.sha256.tmp ${TO}.sha256)
