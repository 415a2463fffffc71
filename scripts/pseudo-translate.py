#!/usr/bin/env python3
"""Turns a .ts file from lupdate into a pseudo translation in place: every
text becomes itself in brackets ("Save" -> "[Save]"), so a window shown
under it tells at a glance which of its texts never went through tr()."""
import sys
import xml.etree.ElementTree as ET


def main(path):
    tree = ET.parse(path)
    for message in tree.getroot().iter('message'):
        source = message.findtext('source') or ''
        translation = message.find('translation')
        if translation is None:
            translation = ET.SubElement(message, 'translation')
        if translation.get('type') in ('vanished', 'obsolete'):
            continue
        translation.attrib.pop('type', None)
        forms = translation.findall('numerusform')
        if message.get('numerus') == 'yes':
            for form in forms:
                form.text = '[' + source + ']'
            if not forms:
                ET.SubElement(translation, 'numerusform').text = '[' + source + ']'
        else:
            translation.text = '[' + source + ']'
    with open(path, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(tree.getroot(), encoding='unicode'))
        f.write('\n')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: pseudo-translate.py FILE.ts')
    main(sys.argv[1])
