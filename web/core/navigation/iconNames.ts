// Names of the interface glyphs. Filled glyphs are single solid paths; outline
// glyphs are strokes. The drawings live with the Icon component.

export const FILLED_ICON_NAMES = [
  'library', 'headphones', 'explore', 'learn', 'stats', 'settings', 'search', 'person', 'sun', 'moon',
  'monitor', 'menu', 'close', 'chevronLeft', 'chevronRight', 'chevronDown', 'plus', 'send', 'news',
  'bookmark', 'sparkle', 'more', 'check', 'alert', 'radio', 'notebook', 'refresh', 'grid', 'speaker',
  'document', 'pencil', 'columns', 'list', 'sliders', 'translate', 'bookmarkAdd', 'star', 'starOutline',
  'download', 'trash', 'lock', 'shield', 'bookOpen',
] as const;

export const OUTLINE_ICON_NAMES = [
  'notebookLines', 'barChart', 'headphonesLine', 'podcast', 'radioWaves', 'compass', 'newspaper',
  'fileLines', 'cloudDownload', 'paperPlane', 'history', 'gradCap', 'videoCamera', 'sparkles', 'userLine',
  'usersLine', 'gear', 'font', 'palette', 'hand', 'columnsLine', 'checkSquare', 'textSearch',
  'bookmarkOutline', 'chatBubble',
] as const;

export type IconName = (typeof FILLED_ICON_NAMES)[number] | (typeof OUTLINE_ICON_NAMES)[number];
