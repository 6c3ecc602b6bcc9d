# Digests (MD5, SHA-256 in hex and Base64 forms) and the streamed checksum of a file for an upload.
list(APPEND api_sources
    Digest/Checksum.h
    Digest/ChecksumError.h
    Digest/ChecksumGenerator.cpp Digest/ChecksumGenerator.h
    Digest/Hash.cpp Digest/Hash.h
)
