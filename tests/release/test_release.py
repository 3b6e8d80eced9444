"""A release as scripts/release makes it, in MARUTAWARI_RELEASE_CHECKOUT (a
clean clone whose dist/ holds the release): every artefact names the version
CMake's project(VERSION) sets, and a tree with changes is refused."""

import gzip
import json
import os
import re
import struct
import subprocess
import tarfile
import tempfile
import unittest
import zipfile
import xml.etree.ElementTree as ET
from pathlib import Path

CHECKOUT = Path(os.environ.get("MARUTAWARI_RELEASE_CHECKOUT", Path(__file__).parents[2]))
DIST = CHECKOUT / "dist"


def project_version():
    match = re.search(r"^project\(marutawari VERSION (\d+\.\d+\.\d+) ",
                      (CHECKOUT / "CMakeLists.txt").read_text(), re.M)
    return match.group(1)


def newest_changelog_entry():
    """The version and date of CHANGELOG.md's first heading."""
    match = re.search(r"^## (\S+) - (\d{4}-\d\d-\d\d)$", (CHECKOUT / "CHANGELOG.md").read_text(),
                      re.M)
    return match.group(1), match.group(2)


def version_resource(program):
    """The fixed file and product versions (a.b.c.d) and the strings of a
    Windows program's version resource."""
    data = program.read_bytes()
    key = "VS_VERSION_INFO\0".encode("utf-16-le")
    start = data.find(key)
    if start < 6:
        raise AssertionError(f"{program.name} has no version resource")
    start -= 6

    def block(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end_of_key = data.index(b"\0\0", offset + 6)
        while (end_of_key - offset) % 2:
            end_of_key = data.index(b"\0\0", end_of_key + 1)
        name = data[offset + 6:end_of_key].decode("utf-16-le")
        value_at = (end_of_key + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        children, child = [], (value_at + size + 3) & ~3
        while child < offset + length:
            children.append(block(child))
            child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
        if kind == 1:
            value = data[value_at:offset + length].decode("utf-16-le").rstrip("\0")
        else:
            value = data[value_at:value_at + size]
        return name, value, children

    _, fixed, children = block(start)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    assert signature == 0xFEEF04BD, f"{program.name}: no VS_FIXEDFILEINFO"

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, entries in tables:
                strings.update({key: value for key, value, _ in entries})
    return dotted(file_ms, file_ls), dotted(product_ms, product_ls), strings


class EveryArtefactNamesTheVersion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = project_version()

    def test_the_release_holds_each_artefact_once_and_its_checksums(self):
        v = self.version
        expected = {f"marutawari-{v}.tar.gz", f"marutawari_{v}_amd64.deb",
                    f"marutawari-{v}-windows-x86_64.zip", f"marutawari-{v}-setup.exe",
                    f"marutawari-{v}-web.zip", "SHA256SUMS"}
        self.assertEqual({p.name for p in DIST.iterdir()}, expected)
        listed = [line.split("  ", 1)[1] for line in (DIST / "SHA256SUMS").read_text().splitlines()]
        self.assertEqual(sorted(listed), sorted(expected - {"SHA256SUMS"}))
        subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=DIST, check=True)

    def test_changelog_metadata_and_readme(self):
        v = self.version
        self.assertEqual(newest_changelog_entry()[0], v)
        releases = ET.parse(next((CHECKOUT / "packaging").glob("*.metainfo.xml"))).getroot()
        newest = releases.find("releases/release")
        self.assertEqual((newest.get("version"), newest.get("date")), newest_changelog_entry())
        # The downloads the README names are this version's.
        named = set(re.findall(r"marutawari[-_](\d+\.\d+\.\d+)", (CHECKOUT / "README.md").read_text()))
        self.assertEqual(named, {v})

    def test_source_tarball_is_the_commit(self):
        v = self.version
        with tarfile.open(DIST / f"marutawari-{v}.tar.gz") as tar:
            names = {m.name for m in tar.getmembers() if m.isfile() or m.issym()}
            stamp = tar.extractfile(f"marutawari-{v}/packaging/source-commit").read().decode()
            cmake = tar.extractfile(f"marutawari-{v}/CMakeLists.txt").read().decode()
        tracked = subprocess.run(["git", "ls-tree", "-r", "--name-only", "HEAD"], cwd=CHECKOUT,
                                 check=True, capture_output=True, text=True).stdout.split()
        self.assertEqual(names, {f"marutawari-{v}/{name}" for name in tracked})
        commit = subprocess.run(["git", "log", "-1", "--format=%H %ct"], cwd=CHECKOUT, check=True,
                                capture_output=True, text=True).stdout
        self.assertEqual(stamp, commit)
        self.assertIn(f"project(marutawari VERSION {v} ", cmake)

    def test_debian_package(self):
        v = self.version
        deb = DIST / f"marutawari_{v}_amd64.deb"
        field = subprocess.run(["dpkg-deb", "-f", deb, "Version"], check=True, capture_output=True,
                               text=True).stdout.strip()
        self.assertEqual(field, v)
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
            usr = Path(root, "usr/share")
            page = gzip.decompress((usr / "man/man6/marutawari.6.gz").read_bytes()).decode()
            changelog = gzip.decompress((usr / "doc/marutawari/changelog.gz").read_bytes()).decode()
            metainfo = ET.parse(next((usr / "metainfo").glob("*.xml"))).getroot()
        _, date = newest_changelog_entry()
        self.assertRegex(page, rf'(?m)^\.TH MARUTAWARI 6 "{date}" "marutawari {re.escape(v)}"')
        self.assertTrue(changelog.startswith(f"marutawari ({v}) "), changelog[:60])
        self.assertEqual(metainfo.find("releases/release").get("version"), v)

    def test_windows_zip_and_installer(self):
        v = self.version
        folder = f"marutawari-{v}-windows-x86_64"
        with zipfile.ZipFile(DIST / f"{folder}.zip") as zip_file:
            self.assertEqual({n.split("/")[0] for n in zip_file.namelist()}, {folder})
            readme = zip_file.read(f"{folder}/README.txt").decode()
            with tempfile.TemporaryDirectory() as unzipped:
                game = Path(zip_file.extract(f"{folder}/marutawari.exe", unzipped))
                game_version = version_resource(game)
        self.assertTrue(readme.startswith(f"marutawari {v} for Windows"), readme[:40])
        for program, info in (("marutawari.exe", game_version),
                              ("setup", version_resource(DIST / f"marutawari-{v}-setup.exe"))):
            with self.subTest(program):
                file_version, product_version, strings = info
                self.assertEqual((file_version, product_version), (f"{v}.0", f"{v}.0"))
                self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (v, v))

    def test_web_site(self):
        v = self.version
        folder = f"marutawari-{v}-web"
        with zipfile.ZipFile(DIST / f"{folder}.zip") as zip_file:
            self.assertEqual({n.split("/")[0] for n in zip_file.namelist()}, {folder})
            manifest = json.loads(zip_file.read(f"{folder}/manifest.webmanifest"))
            worker = zip_file.read(f"{folder}/sw.js").decode()
            self.assertIn(f"{folder}/index.html", zip_file.namelist())
        self.assertEqual(manifest["version"], v)
        # The offline copy's cache is named after VERSION-DIGEST and its folder.
        self.assertRegex(worker, rf"const version = '{re.escape(v)}-[0-9a-f]{{16}}';")
        self.assertIn("const cache_name = `marutawari ${version} ${scope}`;", worker)


class ChangedTreeIsRefused(unittest.TestCase):
    def release(self):
        return subprocess.run(["scripts/release"], cwd=CHECKOUT, capture_output=True, text=True,
                              timeout=60)

    def test_a_new_file_or_a_changed_one_is_refused_and_dist_kept(self):
        sums = (DIST / "SHA256SUMS").read_bytes()
        stray = CHECKOUT / "notes.txt"
        readme = CHECKOUT / "README.md"
        text = readme.read_bytes()
        cases = (("a new file", lambda: stray.write_text("mine\n"), stray.unlink),
                 ("a changed file", lambda: readme.write_bytes(text + b"\n"),
                  lambda: readme.write_bytes(text)))
        for case, change, undo in cases:
            with self.subTest(case):
                change()
                try:
                    result = self.release()
                finally:
                    undo()
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("release: the tree has changes", result.stderr)
                self.assertEqual((DIST / "SHA256SUMS").read_bytes(), sums)


if __name__ == "__main__":
    unittest.main()
