#!/usr/bin/env python3
# formats/encrypted/tests/make_encrypted_fixtures.py — writes the encrypted
# package fixtures of the decryption tests: one small xlsx package, then its
# EncryptionInfo and EncryptedPackage streams under Standard and Agile
# encryption with several hashes, key sizes and salt sizes, and a few streams
# the reader must refuse.
#
# Written from the published algorithm (ECMA-376 Part 2 and the Office
# document cryptography structure), with python3-cryptography for AES and
# the digests, so that the reader is checked against an independent writer.
# The tests wrap each pair of streams in a compound file themselves.
#
#   python3 make_encrypted_fixtures.py [DATA_FOLDER]
import base64
import hashlib
import hmac
import io
import os
import random
import struct
import sys
import zipfile

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PASSWORD = "Tessary p\u00e4ssw\u00f6rd \U0001D11E"
AGILE_SPIN = 1000
STANDARD_SPIN = 50000

BLOCK_VERIFIER_INPUT = bytes([0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79])
BLOCK_VERIFIER_VALUE = bytes([0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E])
BLOCK_KEY_VALUE = bytes([0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6])
BLOCK_HMAC_KEY = bytes([0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6])
BLOCK_HMAC_VALUE = bytes([0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33])
PASSWORD_URI = "http://schemas.microsoft.com/office/2006/keyEncryptor/password"
CERTIFICATE_URI = "http://schemas.microsoft.com/office/2006/keyEncryptor/certificate"

HASHES = {"SHA1": hashlib.sha1, "SHA256": hashlib.sha256, "SHA384": hashlib.sha384,
          "SHA512": hashlib.sha512}

rng = random.Random(20261227)


def random_bytes(n):
    return bytes(rng.getrandbits(8) for _ in range(n))


_plain = None


def plain_package():
    """A small xlsx: one sheet with a text and a number, and a stored part
    that makes the package span three 4,096-byte segments. Every case
    encrypts these same bytes."""
    global _plain
    if _plain is None:
        _plain = build_plain_package()
    return _plain


def build_plain_package():
    parts = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '</Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>',
        "xl/workbook.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="Locked" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
            '</Relationships>',
        "xl/worksheets/sheet1.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>secret</t></is></c>'
            '<c r="B1"><v>42</v></c></row></sheetData></worksheet>',
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, text in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 12, 27, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)
        info = zipfile.ZipInfo("docProps/filler.bin", date_time=(2026, 12, 27, 0, 0, 0))
        info.compress_type = zipfile.ZIP_STORED
        z.writestr(info, random_bytes(9000))
    return out.getvalue()


def pad(data, size, byte=b"\x36"):
    return data[:size] if len(data) >= size else data + byte * (size - len(data))


def zero_pad_blocks(data):
    return data + b"\0" * (-len(data) % 16)


def aes_ecb(key, data):
    e = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return e.update(data) + e.finalize()


def aes_cbc(key, iv, data):
    e = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return e.update(data) + e.finalize()


def hash_password(h, salt, password, spin):
    pw = password.encode("utf-16-le")
    digest = h(salt + pw).digest()
    for i in range(spin):
        digest = h(struct.pack("<I", i) + digest).digest()
    return digest


def standard_streams(key_bits, version=(4, 2), flags=0x24, alg_id=None):
    alg_id = alg_id if alg_id is not None else {128: 0x660E, 192: 0x660F, 256: 0x6610}[key_bits]
    salt = random_bytes(16)
    h = hash_password(hashlib.sha1, salt, PASSWORD, STANDARD_SPIN)
    h = hashlib.sha1(h + struct.pack("<I", 0)).digest()
    x1 = hashlib.sha1(bytes(a ^ b for a, b in zip(b"\x36" * 64, h.ljust(64, b"\0")))).digest()
    x2 = hashlib.sha1(bytes(a ^ b for a, b in zip(b"\x5c" * 64, h.ljust(64, b"\0")))).digest()
    key = (x1 + x2)[: key_bits // 8]
    verifier = random_bytes(16)
    verifier_hash = hashlib.sha1(verifier).digest().ljust(32, b"\0")
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<IIIIIIII", flags, 0, alg_id, 0x8004, key_bits, 0x18, 0, 0) + csp
    info = struct.pack("<HHII", version[0], version[1], flags, len(header)) + header
    info += struct.pack("<I", 16) + salt + aes_ecb(key, verifier)
    info += struct.pack("<I", 20) + aes_ecb(key, verifier_hash)
    plain = plain_package()
    package = struct.pack("<Q", len(plain)) + aes_ecb(key, zero_pad_blocks(plain))
    return info, package


def b64(data):
    return base64.b64encode(data).decode("ascii")


def agile_streams(data_hash, key_bits, encryptor_hash, encryptor_bits, data_salt, encryptor_salt,
                  encryptors=("password",), flip_hmac=False):
    dh, eh = HASHES[data_hash], HASHES[encryptor_hash]
    plain = plain_package()
    key = random_bytes(key_bits // 8)
    key_salt = random_bytes(data_salt)

    def block_iv(block):
        return pad(dh(key_salt + block).digest(), 16)

    segments = []
    for i in range(0, len(plain), 4096):
        segment = zero_pad_blocks(plain[i:i + 4096])
        segments.append(aes_cbc(key, block_iv(struct.pack("<I", i // 4096)), segment))
    package = struct.pack("<Q", len(plain)) + b"".join(segments)

    hmac_key = random_bytes(dh().digest_size)
    hmac_value = hmac.new(hmac_key, package, dh).digest()
    encrypted_hmac_key = aes_cbc(key, block_iv(BLOCK_HMAC_KEY), zero_pad_blocks(hmac_key))
    encrypted_hmac_value = bytearray(
        aes_cbc(key, block_iv(BLOCK_HMAC_VALUE), zero_pad_blocks(hmac_value)))
    if flip_hmac:
        encrypted_hmac_value[3] ^= 0x01

    salt = random_bytes(encryptor_salt)
    h = hash_password(eh, salt, PASSWORD, AGILE_SPIN)
    iv = pad(salt, 16)

    def encrypt(block, data):
        return aes_cbc(pad(eh(h + block).digest(), encryptor_bits // 8), iv, data)

    verifier = random_bytes(encryptor_salt)
    verifier_input = encrypt(BLOCK_VERIFIER_INPUT, zero_pad_blocks(verifier))
    verifier_value = encrypt(BLOCK_VERIFIER_VALUE, zero_pad_blocks(eh(verifier).digest()))
    key_value = encrypt(BLOCK_KEY_VALUE, zero_pad_blocks(key))

    def cipher_attrs(hash_name, bits, salt_bytes):
        return (f'saltSize="{len(salt_bytes)}" blockSize="16" keyBits="{bits}" '
                f'hashSize="{HASHES[hash_name]().digest_size}" cipherAlgorithm="AES" '
                f'cipherChaining="ChainingModeCBC" hashAlgorithm="{hash_name}" '
                f'saltValue="{b64(salt_bytes)}"')

    key_encryptors = ""
    for kind in encryptors:
        if kind == "password":
            key_encryptors += (
                f'<keyEncryptor uri="{PASSWORD_URI}"><p:encryptedKey spinCount="{AGILE_SPIN}" '
                f'{cipher_attrs(encryptor_hash, encryptor_bits, salt)} '
                f'encryptedVerifierHashInput="{b64(verifier_input)}" '
                f'encryptedVerifierHashValue="{b64(verifier_value)}" '
                f'encryptedKeyValue="{b64(key_value)}"/></keyEncryptor>')
        else:
            key_encryptors += (
                f'<keyEncryptor uri="{CERTIFICATE_URI}"><c:encryptedKey '
                f'encryptedKeyValue="{b64(random_bytes(256))}" '
                f'X509Certificate="{b64(random_bytes(64))}" '
                f'certVerifier="{b64(random_bytes(32))}"/></keyEncryptor>')
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password" '
           'xmlns:c="http://schemas.microsoft.com/office/2006/keyEncryptor/certificate">'
           f'<keyData {cipher_attrs(data_hash, key_bits, key_salt)}/>'
           f'<dataIntegrity encryptedHmacKey="{b64(encrypted_hmac_key)}" '
           f'encryptedHmacValue="{b64(bytes(encrypted_hmac_value))}"/>'
           f'<keyEncryptors>{key_encryptors}</keyEncryptors></encryption>')
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode("utf-8")
    return info, package


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "data")
    os.makedirs(folder, exist_ok=True)
    cases = {
        "standard_aes128": standard_streams(128),
        "standard_aes192_v3": standard_streams(192, version=(3, 2)),
        "standard_aes256_v2": standard_streams(256, version=(2, 2)),
        "agile_sha1_aes128": agile_streams("SHA1", 128, "SHA1", 128, 16, 16),
        "agile_sha256_aes256": agile_streams("SHA256", 256, "SHA256", 256, 16, 16),
        "agile_sha384_aes192": agile_streams("SHA384", 192, "SHA384", 192, 16, 16),
        "agile_sha512_aes256": agile_streams("SHA512", 256, "SHA512", 256, 16, 16),
        # Salts of 20 and 8 bytes; a SHA-1 digest padded to a 256-bit key and
        # a SHA-512 digest cut to a 128-bit one.
        "agile_salt20_sha1_aes256": agile_streams("SHA1", 256, "SHA1", 256, 20, 20),
        "agile_salt8_sha512_aes128": agile_streams("SHA512", 128, "SHA512", 128, 8, 8),
        "agile_mixed_hashes": agile_streams("SHA256", 128, "SHA512", 256, 16, 20),
        # Refused or damaged.
        "agile_flipped_hmac": agile_streams("SHA512", 256, "SHA512", 256, 16, 16, flip_hmac=True),
        "agile_certificate_only": agile_streams("SHA512", 256, "SHA512", 256, 16, 16,
                                                encryptors=("certificate",)),
        "agile_certificate_then_password": agile_streams(
            "SHA256", 256, "SHA256", 256, 16, 16, encryptors=("certificate", "password")),
        "standard_rc4": standard_streams(128, flags=0x04, alg_id=0x6801),
    }
    with open(os.path.join(folder, "plain.xlsx"), "wb") as f:
        f.write(plain_package())
    for name, (info, package) in cases.items():
        with open(os.path.join(folder, name + ".info"), "wb") as f:
            f.write(info)
        with open(os.path.join(folder, name + ".package"), "wb") as f:
            f.write(package)


if __name__ == "__main__":
    main()
